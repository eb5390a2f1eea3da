// Worker threads whose only way back to the main thread is a synchronous call through a
// hidden window of the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "foundation/Object.h"

class TThread : public TObject {
public:
    // Stops a running thread (Terminate, WaitFor) before any part of the object goes, then
    // destroys it. Threads are freed this way, never with a plain delete: the derived object
    // must outlive its Execute.
    void Free();

    // Creates T and starts its thread once T is fully constructed (unless createSuspended).
    template <class T, class... Args>
    static T* Start(bool createSuspended, Args&&... args) {
        T* t = new T(std::forward<Args>(args)...);
        t->Launch(createSuspended);
        return t;
    }

    void Suspend();
    void Resume();
    void Terminate() { terminated_ = true; }
    // From the main thread, lets sent messages through so the worker's Synchronize calls run.
    uint32_t WaitFor();

    bool Terminated() const { return terminated_; }
    bool Suspended() const { return suspended_; }
    bool Finished() const { return finished_; }
    bool FreeOnTerminate() const { return freeOnTerminate_; }
    void SetFreeOnTerminate(bool b) { freeOnTerminate_ = b; }
    void SetReturnValue(int32_t v) { returnValue_ = v; }
    void* Handle() const { return handle_; }
    uint32_t ThreadId() const { return threadId_; }

    std::function<void(TThread* sender)> OnTerminate;

protected:
    TThread();
    ~TThread() override;
    virtual void DoTerminate();
    virtual void Execute() = 0;
    // Runs method on the main thread and returns when it has run there. An exception it raises is kept for the
    // main thread's message loop (PendingException.h); the worker does not see it.
    void Synchronize(std::function<void()> method);

private:
    void Launch(bool createSuspended);
    static unsigned long __stdcall ThreadEntry(void* param);
    friend struct TThreadWindowAccess;

    void* handle_ = nullptr;
    uint32_t threadId_ = 0;
    int32_t returnValue_ = 0;
    std::function<void()> syncMethod_;
    volatile bool terminated_ = false;
    volatile bool suspended_ = false;
    volatile bool finished_ = false;
    bool freeOnTerminate_ = true;
};

void AddThreadWindowRef();
void ReleaseThreadWindowRef();
// The thread that created the program's windows; set when the process starts.
uint32_t MainThreadId();
