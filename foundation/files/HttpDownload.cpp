// HTTP download over the system's internet library.
//
// One attempt opens the address and reads it in chunks into the local file. A failed open or read asks
// Abort/Retry (unless quiet); Retry opens the address again and, when the server still reports the same
// length, resumes at the bytes already stored: through the library's file pointer where it can move, else
// through a ranged request the server must answer with the rest of the same file. Anything else starts the
// file again from byte 0. A download that did not end complete deletes its partial file.
#include "foundation/files/HttpDownload.h"

#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/files/Files.h"
#include "foundation/interaction/Progress.h"
#include "foundation/program/Thread.h"

namespace {

constexpr int64_t kNoLength = 2147483647;
constexpr DWORD kChunk = 32768;
constexpr const char* kAgent = "Velmoran Word Processor";
// Always from the server and never into the library's cache: a copy the cache kept of an earlier answer (a
// broken one, or another file under the same address) must never stand in for the file.
constexpr DWORD kOpenFlags = INTERNET_FLAG_RESYNCHRONIZE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;

struct TInternetApi {
    HMODULE module = nullptr;
    HINTERNET(WINAPI* InternetOpenA)(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD) = nullptr;
    HINTERNET(WINAPI* InternetOpenUrlA)(HINTERNET, LPCSTR, LPCSTR, DWORD, DWORD, DWORD_PTR) = nullptr;
    BOOL(WINAPI* HttpQueryInfoA)(HINTERNET, DWORD, LPVOID, LPDWORD, LPDWORD) = nullptr;
    DWORD(WINAPI* InternetSetFilePointer)(HINTERNET, LONG, PVOID, DWORD, DWORD_PTR) = nullptr;
    BOOL(WINAPI* InternetReadFile)(HINTERNET, LPVOID, DWORD, LPDWORD) = nullptr;
    BOOL(WINAPI* InternetCloseHandle)(HINTERNET) = nullptr;

    bool Complete() const {
        return InternetOpenA && InternetOpenUrlA && HttpQueryInfoA && InternetSetFilePointer && InternetReadFile &&
               InternetCloseHandle;
    }
};

template <class F>
void Take(HMODULE module, F& function, const char* name) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const TInternetApi& InternetApi() {
    static const TInternetApi api = [] {
        TInternetApi a;
        a.module = LoadLibraryA("wininet.dll");
        if (!a.module) return a;
        Take(a.module, a.InternetOpenA, "InternetOpenA");
        Take(a.module, a.InternetOpenUrlA, "InternetOpenUrlA");
        Take(a.module, a.HttpQueryInfoA, "HttpQueryInfoA");
        Take(a.module, a.InternetSetFilePointer, "InternetSetFilePointer");
        Take(a.module, a.InternetReadFile, "InternetReadFile");
        Take(a.module, a.InternetCloseHandle, "InternetCloseHandle");
        return a;
    }();
    return api;
}

// Wakes a worker waiting for the state to change; it also looks every 50 ms, so a missed wake only delays it.
HANDLE WakeEvent() {
    static HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return event;
}

bool OnMainThread() {
    return MainThreadId() == 0 || GetCurrentThreadId() == MainThreadId();
}

bool Windows7OrLater() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info)) return false;
    return info.dwMajorVersion > 6 || (info.dwMajorVersion == 6 && info.dwMinorVersion >= 1);
}

std::string FormatText(const char* format, const std::string& value) {
    std::string text(format);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The session and the open address of one attempt.
class TConnection {
public:
    explicit TConnection(const TInternetApi& api) : api_(api) {}
    ~TConnection() { Close(); }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    void Close() {
        if (request) api_.InternetCloseHandle(request);
        if (session) api_.InternetCloseHandle(session);
        request = session = nullptr;
    }

    // Opens the address; an answer the server marks as an error counts as not opened, so an error page is
    // never stored as the file. With a range, only the rest of the file (206) counts as opened.
    bool Open(const std::string& url, int64_t rangeFrom = -1) {
        Close();
        session = api_.InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (!session) return false;
        std::string headers;
        if (rangeFrom >= 0) headers = "Range: bytes=" + std::to_string(rangeFrom) + "-\r\n";
        request = api_.InternetOpenUrlA(session, url.c_str(), headers.empty() ? nullptr : headers.c_str(),
                                        headers.empty() ? 0 : static_cast<DWORD>(headers.size()),
                                        kOpenFlags, 0);
        if (!request) return false;
        const int status = Status();
        if (rangeFrom >= 0 ? status != 206 : (status != 0 && (status < 200 || status > 299))) {
            Close();
            return false;
        }
        return true;
    }

    int Status() const {
        DWORD status = 0, size = sizeof(status);
        if (!api_.HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
            return 0;
        return static_cast<int>(status);
    }

    int64_t Length() const {
        DWORD length = 0, size = sizeof(length);
        if (!api_.HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr))
            return kNoLength;
        return static_cast<int32_t>(length) < 0 ? kNoLength : static_cast<int64_t>(length);
    }

    // The whole file's length of a ranged answer ("bytes a-b/total"); -1 when not given.
    int64_t RangeTotal() const {
        char text[128] = {};
        DWORD size = sizeof(text) - 1;
        if (!api_.HttpQueryInfoA(request, HTTP_QUERY_CONTENT_RANGE, text, &size, nullptr)) return -1;
        const char* slash = std::strchr(text, '/');
        if (!slash || slash[1] < '0' || slash[1] > '9') return -1;
        return _strtoi64(slash + 1, nullptr, 10);
    }

    HINTERNET session = nullptr;
    HINTERNET request = nullptr;

private:
    const TInternetApi& api_;
};

bool WriteAll(HANDLE file, const char* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Opens the local file: empty for a fresh start, else cut to the bytes already received and positioned there.
HANDLE OpenLocalFile(const std::string& name, int64_t received) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              received == 0 ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    LARGE_INTEGER at;
    at.QuadPart = received;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// Asks on behalf of a download; on a worker the state held before the question comes back afterwards.
int AskKeepingState(const std::string& text, TMsgKind kind, uint16_t buttons) {
    const uint8_t before = DownloadThreadStatus().state.load();
    const int answer = AskMainThread(text, kind, buttons);
    if (!OnMainThread()) ChangeDownloadState(dsAnswered, static_cast<TDownloadState>(before));
    return answer;
}

// The progress of one download on the chosen display.
class TDownloadDisplay {
public:
    TDownloadDisplay(uint32_t flags, TDownloadProgress* bar) : flags_(flags), bar_(bar) {}

    void Range(int64_t maximum, int64_t position) {
        if ((flags_ & dfProgressBar) && bar_) {
            bar_->SetRange(maximum);
            bar_->SetPosition(position);
        }
        if (flags_ & dfStatusBar) {
            if (!statusBar_ || maximum != maximum_) statusBar_.emplace(maximum, std::string());
            statusBar_->Position(position);
        }
        maximum_ = maximum;
    }

    void Position(int64_t position) {
        if ((flags_ & dfProgressBar) && bar_) bar_->SetPosition(position);
        if (statusBar_) statusBar_->Position(position);
    }

private:
    uint32_t flags_;
    TDownloadProgress* bar_;
    int64_t maximum_ = -1;
    std::optional<TProgressScope> statusBar_;
};

}  // namespace

TDownloadThreadStatus& DownloadThreadStatus() {
    static TDownloadThreadStatus status;
    return status;
}

void SetDownloadState(TDownloadState state) {
    DownloadThreadStatus().state.store(state);
    SetEvent(WakeEvent());
}

bool ChangeDownloadState(TDownloadState expected, TDownloadState next) {
    uint8_t from = expected;
    const bool changed = DownloadThreadStatus().state.compare_exchange_strong(from, next);
    if (changed) SetEvent(WakeEvent());
    return changed;
}

bool AnswerDownloadQuestion() {
    TDownloadThreadStatus& status = DownloadThreadStatus();
    if (status.state.load() != dsQuestion) return false;
    status.answer.store(MsgBox(status.message, status.messageKind, status.buttons));
    SetDownloadState(dsAnswered);
    return true;
}

int AskMainThread(const std::string& text, TMsgKind kind, uint16_t buttons) {
    if (OnMainThread()) return MsgBox(text, kind, buttons);
    TDownloadThreadStatus& status = DownloadThreadStatus();
    status.message = text;
    status.messageKind = kind;
    status.buttons = buttons;
    status.answer.store(mrNone);
    SetDownloadState(dsQuestion);
    // An abort from the dialog also ends the wait, so a worker never outlives a dialog that went away.
    for (;;) {
        const uint8_t state = status.state.load();
        if (state == dsAnswered) return status.answer.load();
        if (state == dsDone || state == dsFailed) return mrAbort;
        WaitForSingleObject(WakeEvent(), 50);
    }
}

bool InternetAvailable() {
    return InternetApi().Complete();
}

bool DownloadFile(const std::string& scheme, const std::string& host, const std::string& path, uint32_t flags,
                  TDownloadProgress* progress, const std::string& localFile) {
    const TInternetApi& api = InternetApi();
    const bool quiet = (flags & dfQuiet) != 0;
    const bool worker = !OnMainThread();
    auto fail = [&] {
        if (worker) SetDownloadState(dsFailed);
    };
    if (!api.Complete()) {
        fail();
        return false;
    }
    const std::string url = ((scheme.empty() || !Windows7OrLater()) ? std::string("http") : scheme) + "://" + host +
                            "/" + path;
    const std::string connectQuestion = FormatText(
        "Cannot connect to the remote host %s.\rIf you aren't connected to the Internet, please connect and click "
        "Retry.",
        host);
    const std::string writeQuestion = FormatText("Error writing file \"%s\".", localFile);

    TConnection connection(api);
    TDownloadDisplay display(flags, progress);
    std::vector<char> chunk(kChunk);
    int64_t received = 0;
    int64_t previousLength = 0;
    bool success = false;
    for (bool again = true; again;) {
        again = false;
        if (!connection.Open(url)) {
            if (!quiet && AskKeepingState(connectQuestion, mkError, mbAbort | mbRetry) == mrRetry) {
                again = true;
                continue;
            }
            fail();
            break;
        }
        const int64_t length = connection.Length();
        if (received > 0) {
            bool resumed = false;
            if (length == previousLength) {
                if (api.InternetSetFilePointer(connection.request, static_cast<LONG>(received), nullptr, FILE_BEGIN,
                                               0) != INVALID_SET_FILE_POINTER) {
                    resumed = true;
                } else {
                    // The library cannot move: ask the server for the rest, and take it only from the same file.
                    TConnection ranged(api);
                    if (ranged.Open(url, received) && ranged.RangeTotal() == length) {
                        connection.Close();
                        std::swap(connection.session, ranged.session);
                        std::swap(connection.request, ranged.request);
                        resumed = true;
                    }
                }
            }
            if (!resumed) received = 0;
        }
        previousLength = length;
        display.Range(length, received);

        HANDLE file = OpenLocalFile(localFile, received);
        if (file == INVALID_HANDLE_VALUE) {
            connection.Close();
            if (!quiet && AskKeepingState(writeQuestion, mkError, mbAbort | mbRetry) == mrRetry) {
                again = true;
                continue;
            }
            fail();
            break;
        }
        for (;;) {
            DWORD got = 0;
            bool read = api.InternetReadFile(connection.request, chunk.data(), kChunk, &got) != FALSE;
            // The end before the announced length is a broken connection, not a complete file.
            if (read && got == 0 && length != kNoLength && received < length) read = false;
            if (!read) {
                connection.Close();
                if (!quiet && AskKeepingState(connectQuestion, mkError, mbAbort | mbRetry) == mrRetry) {
                    again = true;
                    break;
                }
                fail();
                break;
            }
            if (got == 0) {
                if (worker) SetDownloadState(dsDone);
                success = true;
                break;
            }
            bool written = WriteAll(file, chunk.data(), got);
            while (!written && !quiet && AskKeepingState(writeQuestion, mkError, mbAbort | mbRetry) == mrRetry)
                written = WriteAll(file, chunk.data(), got);
            if (!written) {
                fail();
                break;
            }
            received += got;
            display.Position(received);
            if (worker) {
                while (DownloadThreadStatus().state.load() == dsPaused) WaitForSingleObject(WakeEvent(), 50);
                const uint8_t state = DownloadThreadStatus().state.load();
                if (state == dsDone || state == dsFailed) break;
            }
        }
        CloseHandle(file);
    }
    connection.Close();
    if (!success) DeleteFileA(localFile.c_str());
    return success;
}

bool DownloadUrl(const std::string& url, uint32_t flags, const std::string& localFile) {
    std::string scheme, rest = url;
    const size_t separator = url.find("://");
    if (separator != std::string::npos) {
        scheme = url.substr(0, separator);
        rest = url.substr(separator + 3);
    }
    const size_t slash = rest.find('/');
    const std::string host = rest.substr(0, slash);
    const std::string path = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    return DownloadFile(scheme, host, path, flags, nullptr, localFile);
}
