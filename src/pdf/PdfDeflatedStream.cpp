/*
 * Compresses stream data with libdeflate, either while the object is written or beforehand on a
 * worker thread. DeflateAhead queues a view of the data and keeps a future; WriteValue takes that
 * result or compresses on the spot. The worker's queue and stop flag are shared between threads
 * under one mutex.
 */
#include "pdf/PdfDeflatedStream.h"

#include "pdf/PdfExceptions.h"
#include "pdf/PdfText.h"

#include <libdeflate.h>
#include <limits>

namespace quillrow::pdf {
namespace {

// libdeflate's level 4: a list's text shrinks to under a third, faster
// than with zlib's fastest level.
constexpr int kLevel = 4;

} // namespace

std::string DeflateBytes(std::string_view data)
{
    struct Compressor {
        libdeflate_compressor* Handle = libdeflate_alloc_compressor(kLevel);
        ~Compressor() { libdeflate_free_compressor(Handle); }
    };
    // One compressor per thread, reused between calls: libdeflate does not allow two threads to
    // use the same one at once, and the worker and the writing thread can both get here.
    thread_local Compressor compressor;
    if (compressor.Handle == nullptr)
        throw EPdfError("WriteValue --stream cannot be compressed.");
    // Sized for the worst case, then cut to the bytes really produced.
    std::string out(libdeflate_zlib_compress_bound(compressor.Handle, data.size()), '\0');
    const std::size_t size = libdeflate_zlib_compress(compressor.Handle, data.data(), data.size(),
                                                      out.data(), out.size());
    if (size == 0)
        throw EPdfError("WriteValue --stream cannot be compressed.");
    out.resize(size);
    return out;
}

// thread_ is the last member declared, so the mutex, queue and flag exist before Run uses them.
PdfDeflateWorker::PdfDeflateWorker() : thread_([this] { Run(); }) {}

PdfDeflateWorker::~PdfDeflateWorker()
{
    {
        // Set under the lock, or Run could test the flag, miss the notification and sleep on while
        // join waits.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::future<std::string> PdfDeflateWorker::Deflate(std::string_view data)
{
    // The task captures the view, not the bytes. An exception from DeflateBytes is stored in the
    // future and thrown again by get().
    std::packaged_task<std::string()> task([data] { return DeflateBytes(data); });
    std::future<std::string> result = task.get_future();
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
    return result;
}

void PdfDeflateWorker::Run()
{
    for (;;) {
        std::packaged_task<std::string()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Empty after the wait means stopping; while tasks remain they are still run, so their
            // futures get a result.
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs without the lock, so Deflate can queue more work meanwhile.
        task();
    }
}

PdfDeflatedStream::PdfDeflatedStream(TPdfObjectMgr* objectMgr) : TPdfStream(objectMgr)
{
    Attributes().RemoveItem("Filter");
}

void PdfDeflatedStream::DeflateAhead(PdfDeflateWorker& worker)
{
    if (!deflated_.valid())
        deflated_ = worker.Deflate(Stream().Data());
}

void PdfDeflatedStream::WriteValue(PdfByteStream& stream)
{
    // get() leaves the future invalid, so writing the same stream again compresses the data
    // afresh.
    const std::string data = deflated_.valid() ? deflated_.get() : DeflateBytes(Stream().Data());
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EPdfError("WriteValue --stream data larger than 2147483647 bytes.");
    TPdfDictionary& attributes = Attributes();
    // Length counts the compressed bytes, so compression has to finish before the dictionary is
    // written.
    attributes.AddNumberItem("Length", static_cast<std::int32_t>(data.size()));
    attributes.AddNameItem("Filter", "FlateDecode");
    attributes.WriteToStream(stream);
    WriteText("\r\nstream\r\n", stream);
    WriteText(data, stream);
    WriteText("\nendstream", stream);
}

} // namespace quillrow::pdf
