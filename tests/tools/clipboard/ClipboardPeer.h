// A second process on the clipboard: this test executable started in a peer mode, which puts another program's
// formats or a clipboard HTML fixture on the clipboard, holds it, reads our copies back into a file, or breaks
// the clipboard-viewer chain.
#pragma once
#include <string>

namespace cliptest {

// Runs the executable with the arguments and waits for it to end; its exit code, or -1 when it did not start.
int RunPeer(const std::wstring& arguments);

// A peer that holds the clipboard open: it has the clipboard once the constructor returns, and lets go a moment
// after Release.
class TClipboardHolder {
public:
    TClipboardHolder();
    ~TClipboardHolder();
    TClipboardHolder(const TClipboardHolder&) = delete;
    TClipboardHolder& operator=(const TClipboardHolder&) = delete;
    bool Holding() const { return holding_; }
    void Release();

private:
    void* process_ = nullptr;
    void* release_ = nullptr;
    bool holding_ = false;
};

// A peer that breaks the clipboard-viewer chain: it joins at the head, forgets the viewer after it and keeps
// every notice, until the breaker goes (it then leaves without telling the chain, as a program that dies does).
class TChainBreaker {
public:
    TChainBreaker();
    ~TChainBreaker();
    TChainBreaker(const TChainBreaker&) = delete;
    TChainBreaker& operator=(const TChainBreaker&) = delete;
    // It is the head of the chain.
    bool Joined() const { return joined_; }

private:
    void* process_ = nullptr;
    void* leave_ = nullptr;
    bool joined_ = false;
};

}  // namespace cliptest
