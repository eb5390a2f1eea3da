// Downloads against a server on the loopback address: whole files, missing lengths, broken transfers
// resumed or restarted, quiet failures, and a worker that asks and pauses through the shared status.
#include "foundation/files/HttpDownload.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <thread>

#include "foundation/FileBytes.h"
#include "foundation/Seam.h"
#include "foundation/TestFolder.h"
#include "foundation/files/Files.h"
#include "foundation/files/LocalHttpServer.h"

namespace {

// Answers each box with the next scripted result (Abort when the script is used up) and keeps what was asked.
class TScriptedBoxes {
public:
    struct TAsked {
        std::string text;
        TMsgKind kind;
        uint16_t buttons;
    };
    explicit TScriptedBoxes(std::deque<int> answers) : old_(Install<TAskUserServices>({&Answer})) {
        Current() = this;
        answers_ = std::move(answers);
    }
    ~TScriptedBoxes() {
        Install<TAskUserServices>(old_);
        Current() = nullptr;
    }
    std::vector<TAsked> asked;
    std::function<void()> onAsk;  // runs when a box is asked, before it is answered

private:
    static TScriptedBoxes*& Current() {
        static TScriptedBoxes* current = nullptr;
        return current;
    }
    static int Answer(const std::string& text, TMsgKind kind, uint16_t buttons) {
        TScriptedBoxes& self = *Current();
        self.asked.push_back({text, kind, buttons});
        if (self.onAsk) self.onAsk();
        if (self.answers_.empty()) return mrAbort;
        const int answer = self.answers_.front();
        self.answers_.pop_front();
        return answer;
    }
    std::deque<int> answers_;
    TAskUserServices old_;
};

class TRecordedProgress : public TDownloadProgress {
public:
    void SetRange(int64_t maximum) override { ranges.push_back(maximum); }
    void SetPosition(int64_t p) override { position = p; }
    std::vector<int64_t> ranges;
    int64_t position = -1;
};

// Bytes that differ from position to position, so a chunk stored twice or skipped shows.
std::string Pattern(size_t size, int seed = 0) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + i / 251 + seed) & 0xFF);
    return s;
}

// Read without opening the file, which the worker holds open for writing.
int64_t SizeOnDisk(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string ConnectQuestion(const std::string& host) {
    return "Cannot connect to the remote host " + host +
           ".\rIf you aren't connected to the Internet, please connect and click Retry.";
}

}  // namespace

TEST(HttpDownload, TheInternetLibraryIsThere) {
    EXPECT_TRUE(InternetAvailable());
}

TEST(HttpDownload, WholeFilesAndRefusedAddressesOnTheMainThread) {
    TLocalHttpServer server;
    const std::string body = Pattern(100000);
    server.Serve("a/file.bin", body);
    server.Serve("empty.txt", "");
    struct TCase {
        const char* name;
        const char* path;
        bool sendLength;
        bool ok;
        int64_t range;  // the progress bar's range; -1 none set
    };
    const TCase cases[] = {
        {"with a length", "a/file.bin", true, true, 100000},
        {"without a length", "a/file.bin", false, true, 2147483647},
        {"an empty file", "empty.txt", true, true, 0},
        {"not on the server", "missing.bin", true, false, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string local = folder.Path("got.bin");
        server.SendLength(c.sendLength);
        TScriptedBoxes boxes({});
        TRecordedProgress progress;
        EXPECT_EQ(DownloadFile("http", server.Host(), c.path, dfQuiet | dfProgressBar, &progress, local), c.ok);
        EXPECT_TRUE(boxes.asked.empty());
        EXPECT_EQ(DownloadThreadStatus().state.load(), dsIdle);  // the main thread leaves the status alone
        if (c.ok) {
            EXPECT_EQ(ReadBytes(local), c.path == std::string("empty.txt") ? std::string() : body);
            ASSERT_EQ(progress.ranges.size(), 1u);
            EXPECT_EQ(progress.ranges[0], c.range);
        } else {
            EXPECT_FALSE(FileExists(local));  // an error page is never stored as the file
        }
    }
    server.SendLength(true);
    // A refused connection asks Abort/Retry when not quiet; Abort fails.
    TestFolder folder;
    TScriptedBoxes boxes({mrAbort});
    EXPECT_FALSE(DownloadUrl("http://127.0.0.1:1/x.bin", 0, folder.Path("x.bin")));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, ConnectQuestion("127.0.0.1:1"));
    EXPECT_EQ(boxes.asked[0].kind, mkError);
    EXPECT_EQ(boxes.asked[0].buttons, mbAbort | mbRetry);
    EXPECT_FALSE(FileExists(folder.Path("x.bin")));
}

TEST(HttpDownload, ABrokenTransferResumesOrStartsAgainOnRetry) {
    const std::string first = Pattern(200000, 1);
    const std::string changed = Pattern(150000, 7);
    struct TCase {
        const char* name;
        bool honourRanges;
        bool changeFile;
        bool expectRangeAsked;
    };
    const TCase cases[] = {
        {"the same file, ranges honoured", true, false, true},
        {"the same file, ranges ignored", false, false, true},
        {"the file changed meanwhile", true, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLocalHttpServer server;
        server.Serve("f.bin", first);
        server.HonourRanges(c.honourRanges);
        server.DropNextAfter(70000);
        TestFolder folder;
        const std::string local = folder.Path("f.bin");
        std::deque<int> answers{mrRetry};
        TScriptedBoxes boxes(answers);
        if (c.changeFile) boxes.onAsk = [&] { server.Serve("f.bin", changed); };  // while the user decides
        EXPECT_TRUE(DownloadUrl(server.Url("f.bin"), 0, local));
        EXPECT_EQ(ReadBytes(local), c.changeFile ? changed : first);
        ASSERT_EQ(boxes.asked.size(), 1u);
        EXPECT_EQ(boxes.asked[0].text, ConnectQuestion(server.Host()));
        const std::vector<TLocalHttpServer::TRequest> requests = server.Requests();
        bool rangeAsked = false;
        for (const TLocalHttpServer::TRequest& r : requests)
            if (!r.range.empty()) rangeAsked = true;
        EXPECT_EQ(rangeAsked, c.expectRangeAsked);
        if (c.honourRanges && !c.changeFile) {
            // Resumed: the rest came in one ranged answer, from the byte after those stored.
            EXPECT_EQ(requests.back().range, "70000-");
        }
    }
}

TEST(HttpDownload, ABrokenTransferAbortedOrQuietLeavesNoFile) {
    struct TCase {
        const char* name;
        uint32_t flags;
        size_t boxes;
    };
    const TCase cases[] = {{"Abort chosen", 0, 1}, {"quiet", dfQuiet, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLocalHttpServer server;
        server.Serve("f.bin", Pattern(100000));
        server.DropNextAfter(40000);
        TestFolder folder;
        TScriptedBoxes boxes({mrAbort});
        EXPECT_FALSE(DownloadUrl(server.Url("f.bin"), c.flags, folder.Path("f.bin")));
        EXPECT_EQ(boxes.asked.size(), c.boxes);
        EXPECT_FALSE(FileExists(folder.Path("f.bin")));
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

// The worker asks through the status record and waits; the dialog's side answers from the main thread.
TEST(HttpDownload, AWorkerAsksThroughTheStatusAndEndsDone) {
    TLocalHttpServer server;
    const std::string body = Pattern(120000, 3);
    server.Serve("setup.exe", body);
    server.DropNextAfter(50000);
    TestFolder folder;
    TScriptedBoxes boxes({mrRetry});
    SetDownloadState(dsRunning);
    bool result = false;
    std::thread worker([&] { result = DownloadFile("http", server.Host(), "setup.exe", 0, nullptr, folder.Path("s")); });
    const DWORD start = GetTickCount();
    while (!AnswerDownloadQuestion() && GetTickCount() - start < 10000) Sleep(5);
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(DownloadThreadStatus().state.load(), dsDone);
    EXPECT_EQ(ReadBytes(folder.Path("s")), body);
    SetDownloadState(dsIdle);
}

// A pause holds the worker between chunks without suspending it; going on finishes the file, and an abort from
// the pause deletes the partial file.
TEST(HttpDownload, AWorkerPausedByTheDialogWaitsAndThenGoesOnOrStops) {
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn ? "go on" : "abort");
        TLocalHttpServer server;
        const std::string body = Pattern(32768 * 20, 5);
        server.Serve("big.bin", body);
        server.Trickle(true);
        TestFolder folder;
        const std::string local = folder.Path("big.bin");
        SetDownloadState(dsRunning);
        bool result = true;
        std::thread worker([&] { result = DownloadFile("http", server.Host(), "big.bin", dfQuiet, nullptr, local); });
        const DWORD start = GetTickCount();
        while (SizeOnDisk(local) <= 0 && GetTickCount() - start < 10000) Sleep(5);
        ASSERT_TRUE(ChangeDownloadState(dsRunning, dsPaused));
        // The chunk in hand is stored, then the worker waits: the file's size settles. A fixed wait for that failed
        // on a loaded machine, where storing the chunk took longer than the wait.
        int64_t held = SizeOnDisk(local);
        for (DWORD since = GetTickCount(); GetTickCount() - since < 300 && GetTickCount() - start < 20000; Sleep(10)) {
            const int64_t now = SizeOnDisk(local);
            if (now != held) {
                held = now;
                since = GetTickCount();
            }
        }
        Sleep(300);
        EXPECT_EQ(SizeOnDisk(local), held);
        EXPECT_LT(held, static_cast<int64_t>(body.size()));
        ASSERT_TRUE(ChangeDownloadState(dsPaused, goOn ? dsRunning : dsDone));
        worker.join();
        EXPECT_EQ(result, goOn);
        if (goOn)
            EXPECT_EQ(ReadBytes(local), body);
        else
            EXPECT_FALSE(FileExists(local));
        SetDownloadState(dsIdle);
    }
}
