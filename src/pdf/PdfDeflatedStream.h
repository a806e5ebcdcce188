#pragma once

// A stream object whose data is compressed (zlib format, by libdeflate) when
// the file is written, and marked "/Filter /FlateDecode". Used for the pages
// and the embedded fonts of the UTF-8 export, whose two-byte codes would
// otherwise make a list's file about twice the size of its code page 932 one.
// A stream whose data is complete can be compressed ahead, on a worker
// thread, while the next page is laid out.

#include "pdf/PdfObjects.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace quillrow::pdf {

// One thread that compresses streams in the order they are handed in. Its
// destructor finishes the work already handed in.
class PdfDeflateWorker {
public:
    PdfDeflateWorker();
    ~PdfDeflateWorker();
    PdfDeflateWorker(const PdfDeflateWorker&) = delete;
    PdfDeflateWorker& operator=(const PdfDeflateWorker&) = delete;

    // The compressed form of data, which must stay unchanged and alive
    // until the result has been taken.
    std::future<std::string> Deflate(std::string_view data);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<std::string()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

class PdfDeflatedStream : public TPdfStream {
public:
    explicit PdfDeflatedStream(TPdfObjectMgr* objectMgr = nullptr);

    // Starts compressing the data on the worker; the data must not change
    // afterwards. The worker must outlive the writing of this stream.
    void DeflateAhead(PdfDeflateWorker& worker);

    void WriteValue(PdfByteStream& stream) override;

private:
    std::future<std::string> deflated_;
};

// The zlib form of the data.
std::string DeflateBytes(std::string_view data);

} // namespace quillrow::pdf
