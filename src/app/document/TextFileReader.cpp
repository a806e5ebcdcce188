#include "app/document/TextFileReader.h"

#include "app/UiTexts.h"
#include "export/TextLines.h"

#include <QEventLoop>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <future>
#include <new>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMilliseconds = 100;

std::string TooLargeCause()
{
    return "larger than " + std::to_string(exporter::kMaxTextFileBytes >> 20) +
           " MiB, the limit for a text file";
}

class OpenFile {
public:
    // Without O_NONBLOCK a named pipe's open waits until a program opens it
    // for writing, which may be never.
    explicit OpenFile(const std::string& fileName)
        : name_(fileName),
          fd_(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        if (fd_ < 0)
            throw exporter::ETextFileError(name_, errno);
    }
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::optional<std::string> ReadAll(std::chrono::milliseconds silenceLimit,
                                       const std::atomic<bool>& stop)
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            throw exporter::ETextFileError(name_, errno);
        if (S_ISDIR(st.st_mode))
            throw exporter::ETextFileError(name_, EISDIR);
        // Devices never end (/dev/zero) or act when read; sockets are not files.
        if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
            throw exporter::ETextFileError(name_, EINVAL, "not a regular file or a pipe");
        if (st.st_size > exporter::kMaxTextFileBytes)
            throw exporter::ETextFileError(name_, EFBIG, TooLargeCause());
        std::string bytes;
        if (S_ISREG(st.st_mode)) {
            bytes.reserve(static_cast<std::size_t>(st.st_size));
            ReadRegular(bytes);
            return bytes;
        }
        if (!ReadPipe(bytes, silenceLimit, stop))
            return std::nullopt;
        return bytes;
    }

private:
    void Append(std::string& bytes, const char* chunk, ssize_t count)
    {
        // A file that grows while it is read, or a pipe that never ends.
        if (static_cast<std::int64_t>(bytes.size()) + count > exporter::kMaxTextFileBytes)
            throw exporter::ETextFileError(name_, EFBIG, TooLargeCause());
        bytes.append(chunk, static_cast<std::size_t>(count));
    }

    void ReadRegular(std::string& bytes)
    {
        char chunk[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n == 0)
                return;
            if (n < 0 && errno != EINTR)
                throw exporter::ETextFileError(name_, errno);
            if (n > 0)
                Append(bytes, chunk, n);
        }
    }

    // Reads until the last writer closes the pipe. Linux reports neither data
    // nor a hang-up on a pipe that no writer has opened yet, so silence is
    // all there is to tell a pipe without a writer by.
    bool ReadPipe(std::string& bytes, std::chrono::milliseconds silenceLimit,
                  const std::atomic<bool>& stop)
    {
        char chunk[1 << 16];
        Clock::time_point lastHeard = Clock::now();
        for (;;) {
            if (stop.load())
                return false;
            pollfd wait{fd_, POLLIN, 0};
            const int ready = ::poll(&wait, 1, kPollMilliseconds);
            if (ready < 0 && errno != EINTR)
                throw exporter::ETextFileError(name_, errno);
            if (ready <= 0) {
                if (Clock::now() - lastHeard > silenceLimit)
                    throw exporter::ETextFileError(name_, ETIMEDOUT, SilenceCause(bytes.empty()));
                continue;
            }
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n == 0)
                return true;
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                throw exporter::ETextFileError(name_, errno);
            if (n > 0) {
                Append(bytes, chunk, n);
                lastHeard = Clock::now();
            }
        }
    }

    static std::string SilenceCause(bool nothingRead)
    {
        return (nothingRead ? texts::kPipeHasNoWriter : texts::kPipeWentSilent).toStdString();
    }

    std::string name_;
    int fd_;
};

bool IsPipe(const std::string& fileName)
{
    struct stat st {};
    return ::stat(fileName.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

std::optional<std::string> ReadTextFileBytes(const std::string& fileName,
                                             std::chrono::milliseconds silenceLimit,
                                             const std::atomic<bool>& stop)
{
    try {
        return OpenFile(fileName).ReadAll(silenceLimit, stop);
    } catch (const std::bad_alloc&) {
        throw exporter::ETextFileError(fileName, ENOMEM);
    }
}

std::optional<std::string> ReadTextFileInWindow(QWidget* parent, const std::string& fileName,
                                                std::chrono::milliseconds silenceLimit)
{
    std::atomic<bool> stop{false};
    if (!IsPipe(fileName))
        return ReadTextFileBytes(fileName, silenceLimit, stop);

    auto reading = std::async(std::launch::async, [&fileName, silenceLimit, &stop] {
        return ReadTextFileBytes(fileName, silenceLimit, stop);
    });
    const QString name =
        QFile::decodeName(QByteArray(fileName.data(), static_cast<qsizetype>(fileName.size())));
    QProgressDialog progress(texts::kReadingPipe.arg(name), texts::kStopReading, 0, 0, parent);
    progress.setObjectName(QStringLiteral("pipeReadProgress"));
    progress.setWindowTitle(texts::kAppTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    QTimer poll;
    // The stop button, Escape and closing the small window all cancel it.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&reading, &loop, &progress, &stop] {
        if (progress.wasCanceled())
            stop.store(true);
        if (reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            loop.quit();
    });
    poll.start(20);
    progress.show();
    loop.exec();
    progress.hide();
    // A stop pressed while the last bytes arrived still wins: the reader may
    // have reached the end before it saw the stop.
    if (progress.wasCanceled()) {
        reading.wait();
        return std::nullopt;
    }
    return reading.get();
}

} // namespace quillrow::app
