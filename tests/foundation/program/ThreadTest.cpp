// Worker threads and their synchronous calls into the main thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <stdexcept>

#include "foundation/runtime/PendingException.h"
#include "foundation/program/Thread.h"

namespace {

class SyncWorker : public TThread {
public:
    explicit SyncWorker(int rounds) : rounds_(rounds) {}
    std::atomic<int> ranOnMain{0};
    std::atomic<int> ranElsewhere{0};

protected:
    void Execute() override {
        for (int i = 0; i < rounds_; ++i) {
            Synchronize([this] {
                if (GetCurrentThreadId() == MainThreadId())
                    ++ranOnMain;
                else
                    ++ranElsewhere;
            });
        }
        Synchronize([] { throw std::runtime_error("kept for the main thread"); });
        SetReturnValue(42);
    }

private:
    int rounds_;
};

class IdleWorker : public TThread {
protected:
    void Execute() override {
        while (!Terminated()) Sleep(1);
    }
};

}  // namespace

// The main thread waits while the worker keeps calling back into it: the wait must let the
// sent messages through, or both threads would block for ever.
TEST(Thread, SynchronizeDuringWaitForDoesNotDeadlock) {
    ClearPendingException();
    auto* t = TThread::Start<SyncWorker>(false, 20);
    t->SetFreeOnTerminate(false);
    EXPECT_EQ(t->WaitFor(), 42u);
    EXPECT_EQ(t->ranOnMain.load(), 20);
    EXPECT_EQ(t->ranElsewhere.load(), 0);
    EXPECT_TRUE(t->Finished());
    t->Free();
    // The last synchronised call raised: the worker went on, the main thread keeps the exception for its loop.
    ASSERT_TRUE(HasPendingException());
    try {
        RethrowPendingException();
        ADD_FAILURE() << "nothing rethrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "kept for the main thread");
    }
    EXPECT_FALSE(HasPendingException());
}

TEST(Thread, OnTerminateRunsOnTheMainThread) {
    auto* t = TThread::Start<IdleWorker>(true);
    t->SetFreeOnTerminate(false);
    DWORD calledOn = 0;
    TThread* sender = nullptr;
    t->OnTerminate = [&](TThread* s) {
        calledOn = GetCurrentThreadId();
        sender = s;
    };
    t->Resume();
    t->Terminate();
    t->WaitFor();
    EXPECT_EQ(calledOn, MainThreadId());
    EXPECT_EQ(sender, t);
    t->Free();
}

TEST(Thread, ResumeOfAThreadSuspendedTwiceKeepsItSuspended) {
    auto* t = TThread::Start<IdleWorker>(false);
    t->SetFreeOnTerminate(false);
    t->Suspend();
    t->Suspend();  // suspend count 2
    t->Resume();
    EXPECT_TRUE(t->Suspended());
    t->Resume();
    EXPECT_FALSE(t->Suspended());
    t->Free();  // terminates and waits
}

TEST(Thread, FreeOnTerminateDestroysTheObject) {
    static std::atomic<int> destroyed{0};
    class SelfFreeing : public TThread {
    public:
        ~SelfFreeing() override { ++destroyed; }

    protected:
        void Execute() override {}
    };
    auto* t = TThread::Start<SelfFreeing>(true);
    HANDLE h;
    DuplicateHandle(GetCurrentProcess(), t->Handle(), GetCurrentProcess(), &h, 0, FALSE, DUPLICATE_SAME_ACCESS);
    t->Resume();
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
    EXPECT_EQ(destroyed.load(), 1);
}
