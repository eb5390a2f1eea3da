// Downloading one file over HTTP into a local file, on the main thread or a worker, with progress, the retry
// question and resumption of a broken transfer. The internet library is taken at run time.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/interaction/AskUser.h"

// The states a download worker and the dialog that started it share.
enum TDownloadState : uint8_t {
    dsIdle = 0,
    dsRunning = 1,
    dsPaused = 2,     // the dialog wants the worker to wait after its current chunk
    dsDone = 3,       // the file arrived, or the dialog asks the worker to stop
    dsFailed = 4,
    dsQuestion = 5,   // the worker waits for an answer to message
    dsAnswered = 6
};

enum TDownloadFlag : uint32_t {
    dfQuiet = 1,        // never ask; a failure fails at once
    dfProgressBar = 4,  // progress on the control passed in
    dfStatusBar = 8     // progress on the main window's status bar
};

// One record for the process, shared by a download worker and its dialog. The worker never gets suspended:
// it looks at the state between chunks and sleeps on the wake event while the state says wait, so it can
// never be stopped while it holds a lock the dialog's message box needs.
struct TDownloadThreadStatus {
    std::atomic<uint8_t> state{dsIdle};
    TMsgKind messageKind = mkWarning;
    uint16_t buttons = 0;
    std::string message;
    std::atomic<int> answer{mrNone};
};
TDownloadThreadStatus& DownloadThreadStatus();
// Sets the state and wakes a waiting worker.
void SetDownloadState(TDownloadState state);
// Sets the state to next only when it is expected; true when it was.
bool ChangeDownloadState(TDownloadState expected, TDownloadState next);
// The dialog's side of a question: when the worker waits for an answer, asks it through the message box,
// stores the answer and wakes the worker. True when a question was answered.
bool AnswerDownloadQuestion();

// A message box on the main thread; on another thread the question goes through the status record and the
// thread waits for the dialog's answer.
int AskMainThread(const std::string& text, TMsgKind kind, uint16_t buttons);

// Where a progress bar of the caller is moved; called on the downloading thread.
class TDownloadProgress {
public:
    virtual ~TDownloadProgress() = default;
    virtual void SetRange(int64_t maximum) = 0;
    virtual void SetPosition(int64_t position) = 0;
};

// The internet library was found.
bool InternetAvailable();

// Fetches scheme://host/path into localFile: true when the whole file arrived. Otherwise the partial file is
// deleted. An empty scheme, or a system before Windows 7, fetches over "http".
bool DownloadFile(const std::string& scheme, const std::string& host, const std::string& path, uint32_t flags,
                  TDownloadProgress* progress, const std::string& localFile);
// The same for a whole address.
bool DownloadUrl(const std::string& url, uint32_t flags, const std::string& localFile);
