// Deflating a zip entry on a worker thread: a long part is deflated while the rest of it is still being
// written, instead of after. The worker only ever touches its own queue and output; when no thread can be
// started, the pieces are deflated on the caller's thread as they come.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "foundation/zip/Crc32.h"
#include "foundation/zip/Zip.h"
#include "foundation/zip/ZipRawDeflater.h"

struct TBackgroundDeflater::TImpl {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::string> queue;  // pieces not yet deflated
    bool closing = false;           // Finish was called: deflate what is queued, then end the data
    bool stop = false;              // the owner is going: end at once
    bool done = false;
    bool failed = false;
    std::thread worker;
    bool threaded = false;

    // Worker-side (or caller-side when not threaded) state.
    std::unique_ptr<TRawDeflater> deflater;  // none when zlib could not start: every piece fails
    std::string out;
    size_t used = 0;
    uint32_t crc = 0;
    int64_t size = 0;

    // Deflates one piece (or ends the data when finish); false on failure.
    bool Deflate(const std::string& piece, bool finish) {
        if (!deflater) return false;
        z_stream& z = deflater->Stream();
        crc = UpdateCrc32(crc, piece.data(), piece.size());
        size += static_cast<int64_t>(piece.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z.avail_in = static_cast<uInt>(piece.size());
        for (;;) {
            if (out.size() - used < 65536) out.resize(out.size() + std::max<size_t>(out.size() / 2, 262144));
            z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            z.avail_out = static_cast<uInt>(out.size() - used);
            const int r = deflate(&z, finish ? Z_FINISH : Z_NO_FLUSH);
            used = out.size() - z.avail_out;
            if (r == Z_STREAM_ERROR) return false;
            if (finish ? r == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0)) return true;
        }
    }

    void Run() {
        for (;;) {
            std::string piece;
            bool finish = false;
            {
                std::unique_lock<std::mutex> guard(lock);
                wake.wait(guard, [&] { return stop || closing || !queue.empty(); });
                if (stop) return;
                if (!queue.empty()) {
                    piece = std::move(queue.front());
                    queue.pop_front();
                }
                finish = closing && queue.empty();
            }
            bool ok;
            try {
                ok = Deflate(piece, finish);
            } catch (const std::bad_alloc&) {
                ok = false;
            }
            if (!ok || finish) {
                std::lock_guard<std::mutex> guard(lock);
                failed = !ok;
                done = true;
                wake.notify_all();
                return;
            }
        }
    }
};

TBackgroundDeflater::TBackgroundDeflater() : impl_(std::make_unique<TImpl>()) {
    try {
        impl_->deflater = std::make_unique<TRawDeflater>();
    } catch (const std::bad_alloc&) {
    }
    try {
        impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
        impl_->threaded = true;
    } catch (const std::exception&) {
        impl_->threaded = false;
    }
}

TBackgroundDeflater::~TBackgroundDeflater() {
    if (impl_->threaded) {
        {
            std::lock_guard<std::mutex> guard(impl_->lock);
            impl_->stop = true;
        }
        impl_->wake.notify_all();
        impl_->worker.join();
    }
}

void TBackgroundDeflater::Append(std::string bytes) {
    TImpl& d = *impl_;
    if (bytes.empty()) return;
    if (!d.threaded) {
        if (!d.failed && !d.done && !d.Deflate(bytes, false)) d.failed = true;
        return;
    }
    {
        std::lock_guard<std::mutex> guard(d.lock);
        // A worker that has failed takes no more: the rest of a long part would pile up here until the end.
        if (d.closing || d.done) return;
        d.queue.push_back(std::move(bytes));
    }
    d.wake.notify_all();
}

bool TBackgroundDeflater::Finish() {
    TImpl& d = *impl_;
    if (!d.threaded) {
        if (!d.done) {
            d.done = true;
            if (!d.failed && !d.Deflate(std::string(), true)) d.failed = true;
            d.out.resize(d.used);
        }
        return !d.failed;
    }
    std::unique_lock<std::mutex> guard(d.lock);
    if (!d.closing) {
        d.closing = true;
        d.wake.notify_all();
    }
    d.wake.wait(guard, [&] { return d.done; });
    if (!d.failed) d.out.resize(d.used);
    return !d.failed;
}

const std::string& TBackgroundDeflater::Deflated() const {
    return impl_->out;
}

uint32_t TBackgroundDeflater::Crc() const {
    return impl_->crc;
}

int64_t TBackgroundDeflater::Size() const {
    return impl_->size;
}
