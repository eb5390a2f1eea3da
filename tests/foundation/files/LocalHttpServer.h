// A small HTTP server on the loopback address for download tests: it serves files from memory, honours
// "Range: bytes=N-", and can leave out the length, drop a connection part way or answer with an error.
// Nothing leaves the machine.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Answers HTTP requests one connection at a time on a background thread, each with a single
// response built from bodies held in memory, and then closes the connection. The test's thread may
// change the files and switches while the server runs, so both threads reach them under one mutex,
// and an answer follows the settings in force once its request has been read. Requests are kept in
// order of arrival for the test to check later. The system picks the port, so addresses have to
// come from Host or Url.
class TLocalHttpServer {
public:
    struct TRequest {
        std::string path;
        std::string range;  // the value of a Range header, empty without one
    };

    TLocalHttpServer() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so servers do not collide; getsockname below
        // reads back which one it was.
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        int size = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        listen(listener_, 8);
        // Started last, when the socket already listens and port_ is set, so a client can connect
        // as soon as the constructor returns.
        thread_ = std::thread([this] { Run(); });
    }
    ~TLocalHttpServer() {
        // Closing the listener makes the waiting accept fail, which ends Run. Joining first would
        // wait forever, and the thread needs Winsock until it has ended.
        closesocket(listener_);
        thread_.join();
        WSACleanup();
    }
    TLocalHttpServer(const TLocalHttpServer&) = delete;
    TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;

    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return "http://" + Host() + "/" + path; }

    void Serve(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        files_[path] = body;
    }
    // The next answer sends its headers and this many bytes of the body, then closes the connection.
    void DropNextAfter(size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        dropAfter_ = static_cast<long long>(bytes);
    }
    void SendLength(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        sendLength_ = on;
    }
    // Sends the body in pieces of 32 KB, 20 ms apart, so that a download lasts long enough to be paused.
    void Trickle(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        trickle_ = on;
    }
    void HonourRanges(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        honourRanges_ = on;
    }
    std::vector<TRequest> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void Run() {
        for (;;) {
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) return;
            Answer(client);
            shutdown(client, SD_BOTH);
            closesocket(client);
        }
    }

    void Answer(SOCKET client) {
        std::string head;
        char buffer[4096];
        // A request may arrive in several pieces, so reading goes on to the blank line that ends
        // the headers. A client that closes earlier gets no answer and is not recorded.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0) return;
            head.append(buffer, got);
        }
        TRequest request;
        const size_t pathStart = head.find(' ') + 2;  // after "GET /"
        request.path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
        const size_t range = head.find("\r\nRange: bytes=");
        if (range != std::string::npos) {
            // 15 is the length of the text searched for, line break included, so "Range:
            // bytes=70000-" leaves "70000-".
            const size_t valueStart = range + 15;
            request.range = head.substr(valueStart, head.find("\r\n", valueStart) - valueStart);
        }
        std::string body, status = "200 OK", extra;
        bool sendLength, found, trickle;
        long long dropAfter;
        {
            // Everything the answer needs is copied under the lock; the slow sending then happens
            // without it, and the test can go on calling the server.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
            found = files_.count(request.path) != 0;
            if (found) body = files_[request.path];
            sendLength = sendLength_;
            trickle = trickle_;
            dropAfter = dropAfter_;
            // A drop is used up by one request, so the retry after it gets a complete answer.
            dropAfter_ = -1;
            if (found && !request.range.empty() && honourRanges_) {
                // The number ends at the dash: "70000-" on a body of 200000 bytes gives "bytes
                // 70000-199999/200000" and leaves 130000 bytes to send. A start at or past the end
                // gets the whole body with status 200.
                const size_t from = std::strtoull(request.range.c_str(), nullptr, 10);
                if (from < body.size()) {
                    status = "206 Partial Content";
                    extra = "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) +
                            "/" + std::to_string(body.size()) + "\r\n";
                    body = body.substr(from);
                }
            }
        }
        if (!found) {
            status = "404 Not Found";
            body = "<html>not here</html>";
        }
        std::string answer = "HTTP/1.1 " + status + "\r\nConnection: close\r\nCache-Control: no-store\r\n" + extra;
        // Counts the full body even when the answer will be cut short, which lets the client
        // notice the missing bytes.
        if (sendLength) answer += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        answer += "\r\n";
        SendAll(client, answer);
        // A dropped answer ends early, with the connection closed as if the line had broken.
        const std::string sent = dropAfter >= 0 ? body.substr(0, static_cast<size_t>(dropAfter)) : body;
        for (size_t at = 0; at < sent.size(); at += kTrickleChunk) {
            if (!SendAll(client, sent.substr(at, kTrickleChunk))) return;
            if (trickle) Sleep(20);
        }
    }

    static bool SendAll(SOCKET client, const std::string& data) {
        size_t sent = 0;
        // send may take only part of the data, so the rest is offered again until all of it is
        // accepted.
        while (sent < data.size()) {
            const int n = send(client, data.data() + sent, static_cast<int>(data.size() - sent), 0);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<TRequest> requests_;
    // Negative means no drop; 0 would send the headers and none of the body.
    long long dropAfter_ = -1;
    bool sendLength_ = true;
    bool honourRanges_ = true;
    bool trickle_ = false;
    static constexpr size_t kTrickleChunk = 32768;
};
