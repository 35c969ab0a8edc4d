#include "storage/data_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/ascii_text.h"
#include "platform/kept_copy.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"

namespace corvane {

namespace {

// The lists hold the user's contacts and messages: readable by the user alone.
constexpr mode_t kDataFileMode = 0600;

// The data folder is kept as the file system's own bytes, as the settings
// store finds and records it, so any folder name reaches the same folder.
QString QtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QByteArray NativePath(const std::string& path) {
    return QByteArray::fromStdString(path);
}

// The file form of entries [first, end): each up to any NUL (which would end the
// text when read back, losing every later entry), with each line break inside it
// as one space (it would split the entry in two), then CR LF.
std::string FileText(const std::vector<std::string>& entries, std::size_t first) {
    std::size_t size = 0;
    for (std::size_t i = first; i < entries.size(); ++i)
        size += entries[i].size() + 2;
    std::string text;
    text.reserve(size);
    for (std::size_t i = first; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        const std::string_view kept(entry.data(), std::min(entry.size(), entry.find('\0')));
        if (kept.find_first_of("\r\n") == std::string_view::npos)
            text += kept;
        else
            text += ReplaceLineBreaks(kept);
        text += "\r\n";
    }
    return text;
}

// Cuts a data file's text, handed over a piece at a time, into entries: each
// line ended by CR LF, a lone CR or a lone LF, a last line without one too. A
// line holding a zero byte or longer than the cap is set aside and counted. A
// line that lies within one piece becomes its entry directly; only a line that
// runs over the end of a piece is gathered first.
class LineCutter {
  public:
    explicit LineCutter(std::size_t maxLength) : maxLength_(maxLength) {}

    void Feed(std::string_view piece) {
        std::size_t pos = 0;
        if (afterCr_ && !piece.empty()) {
            // The previous piece ended with a CR: this LF belongs to it.
            if (piece.front() == '\n')
                pos = 1;
            else
                inFileForm_ = false;
            afterCr_ = false;
        }
        while (pos < piece.size()) {
            const std::size_t end = piece.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) {
                Gather(piece.substr(pos));
                return;
            }
            std::size_t next = end + 1;
            if (piece[end] == '\n') {
                inFileForm_ = false;
            } else if (next == piece.size()) {
                // Whether an LF follows is for the next piece to say.
                afterCr_ = true;
            } else if (piece[next] == '\n') {
                ++next;
            } else {
                inFileForm_ = false;
            }
            EndLine(piece.substr(pos, end - pos));
            pos = next;
        }
    }

    // The text is over: a last line without a line end is an entry too.
    void Finish() {
        if (afterCr_)
            inFileForm_ = false;
        afterCr_ = false;
        if (lineLength_ > 0) {
            inFileForm_ = false;
            EndLine({});
        }
    }

    std::vector<std::string>& Entries() { return entries_; }
    std::size_t SetAside() const { return setAside_; }
    // Every line ended by CR LF, none set aside: the file is as a save writes it.
    bool InFileForm() const { return inFileForm_ && setAside_ == 0; }

  private:
    bool Readable(std::string_view part, std::size_t length) const {
        return length <= maxLength_ && part.find('\0') == std::string_view::npos;
    }

    void Gather(std::string_view part) {
        lineLength_ += part.size();
        if (damaged_)
            return;
        if (!Readable(part, lineLength_)) {
            damaged_ = true;
            std::string().swap(gathered_);
            return;
        }
        gathered_.append(part);
    }

    void EndLine(std::string_view part) {
        if (lineLength_ == 0) {
            // The whole line lies in this piece: it becomes its entry at once.
            if (Readable(part, part.size()))
                entries_.emplace_back(part);
            else
                ++setAside_;
            return;
        }
        Gather(part);
        if (damaged_)
            ++setAside_;
        else
            entries_.push_back(gathered_);
        gathered_.clear();
        lineLength_ = 0;
        damaged_ = false;
    }

    std::size_t maxLength_;
    std::vector<std::string> entries_;
    std::size_t setAside_ = 0;
    std::string gathered_;        // the line so far, while it runs over pieces
    std::size_t lineLength_ = 0;  // its length, counted on once it is set aside
    bool damaged_ = false;
    bool afterCr_ = false;
    bool inFileForm_ = true;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

DataFileStamp StampOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

// Appends `bytes` to the file at `path` provided it is still exactly as `expected`
// says. On a failed write the file is cut back to its old length, so that a later
// full rewrite, or the next try, finds no half line. Returns the new stamp.
std::optional<DataFileStamp> AppendToFile(const std::string& path, const DataFileStamp& expected,
                                          std::string_view bytes) {
    const int fd = ::open(NativePath(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<DataFileStamp> result;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && StampOf(info) == expected) {
        if (WriteAll(fd, bytes) && ::fdatasync(fd) == 0 && ::fstat(fd, &info) == 0) {
            result = StampOf(info);
        } else {
            // Best effort: should this fail too, the full rewrite that follows replaces the file.
            [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(expected.size));
        }
    }
    ::close(fd);
    return result;
}

std::optional<DataFileStamp> StampOfPath(const std::string& path) {
    struct stat info {};
    if (::stat(NativePath(path).constData(), &info) != 0)
        return std::nullopt;
    return StampOf(info);
}

// Replaces the file at `path` with `bytes` through a temporary file in the same
// folder, renamed over it only once completely written. Returns the description
// of what failed, if anything did.
std::optional<QString> ReplaceFile(const std::string& path, std::string_view bytes) {
    QSaveFile file(QtPath(path));
    // Unbuffered, so that a short write shows in the count write() returns: commit()
    // flushes a buffer without looking at the outcome and would rename a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    auto fail = [&file](QString error) {
        file.cancelWriting();
        return std::optional<QString>(std::move(error));
    };
    if (::fchmod(file.handle(), kDataFileMode) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const auto size = static_cast<qint64>(bytes.size());
    if (size > 0 && file.write(bytes.data(), size) != size) {
        // A short write sets no error of its own; ask the system why the rest failed.
        const QString error = file.error() != QFileDevice::NoError
                                  ? file.errorString()
                                  : QString::fromLocal8Bit(std::strerror(errno));
        return fail(error);
    }
    // commit() ignores a failed sync too; data the disk could not take must not be renamed in.
    if (::fsync(file.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

constexpr const char* kWriteErrorText = "Error writing to data file: ";

void ReportWriteError(SaveOutcome& outcome, const QString& description) {
    outcome.Error = FromQString(description);
    outcome.Told.push_back({Notice::Shown::Box, kWriteErrorText + outcome.Error});
}

// What the user is told about the lines a load left out, beside the kept copy.
std::string SetAsideNote(const std::string& fileName, std::size_t lines) {
    if (lines == 0)
        return {};
    if (lines == 1)
        return "1 damaged line was left out of " + fileName + "; it is in the kept copy.";
    return std::to_string(lines) + " damaged lines were left out of " + fileName +
           "; they are in the kept copy.";
}

// Holds the lock of a data file for as long as it lives: an exclusive flock on
// "<file>.lock" beside it, which every writer of the file takes around its
// read-modify-write. Without a lock file (a folder that cannot be written) the
// save goes on unlocked and reports its own failure.
class FileLock {
  public:
    explicit FileLock(const std::string& path)
        : fd_(::open(NativePath(path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                     kDataFileMode)) {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
};

enum class ReadResult { Read, Missing, Failed };

// How much of a data file is read at a time.
constexpr qint64 kReadPiece = 64 * 1024;

// A data file read and cut into entries.
struct FileLines {
    ReadResult result = ReadResult::Failed;
    QString error;  // why it could not be read
    std::vector<std::string> entries;
    std::size_t setAside = 0;
    bool inFileForm = false;
};

// Reads the file a piece at a time into its entries, so that nothing but the
// entries themselves (and one piece) is held, however long the file or a line of it.
FileLines ReadFileLines(const std::string& path, std::size_t maxEntryLength) {
    FileLines lines;
    QFile file(QtPath(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        lines.error = file.errorString();
        lines.result = file.exists() ? ReadResult::Failed : ReadResult::Missing;
        return lines;
    }
    LineCutter cutter(maxEntryLength);
    std::vector<char> piece(std::size_t{kReadPiece});
    for (;;) {
        const qint64 count = file.read(piece.data(), kReadPiece);
        if (count < 0) {
            lines.error = file.errorString();
            return lines;
        }
        if (count == 0)
            break;
        cutter.Feed(std::string_view(piece.data(), std::size_t(count)));
    }
    cutter.Finish();
    lines.result = ReadResult::Read;
    lines.entries = std::move(cutter.Entries());
    lines.setAside = cutter.SetAside();
    lines.inFileForm = cutter.InFileForm();
    return lines;
}

std::string FirstField(const std::string& entry) {
    std::vector<std::string> fields = SplitCommaText(entry);
    return fields.empty() ? std::string() : std::move(fields.front());
}

// Where `original` stands in `entries`: at `hint` when it is still there, else
// the first entry of that text, else the first of the same first field.
std::optional<std::size_t> FindChanged(const std::vector<std::string>& entries, std::size_t hint,
                                       const std::string& original) {
    if (hint < entries.size() && entries[hint] == original)
        return hint;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == original)
            return i;
    }
    const std::string key = FirstField(original);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (FirstField(entries[i]) == key)
            return i;
    }
    return std::nullopt;
}

bool IsPrivate(const std::string& path) {
    struct stat info {};
    return ::stat(NativePath(path).constData(), &info) == 0 && (info.st_mode & 0077) == 0;
}

}  // namespace

std::size_t MaxEntryLengthOf(std::string_view fileName) {
    return fileName == kGroupFileName ? kMaxGroupEntryLength : kMaxEntryLength;
}

DataList::DataList(std::string fileName, std::string folder)
    : fileName_(std::move(fileName)),
      folder_(std::move(folder)),
      maxEntryLength_(MaxEntryLengthOf(fileName_)) {}

std::string DataList::Path() const {
    return DataFilePath(*this, folder_);
}

void DataList::SetFolder(std::string folder) {
    folder_ = std::move(folder);
}

void DataList::Append(std::string entry) {
    entries_.push_back(std::move(entry));
    unsaved_ = true;
}

void DataList::Set(std::size_t index, std::string entry) {
    std::string& slot = entries_.at(index);
    // The text the file held, for finding the entry again should the file change.
    if (index < sync_.count && !sync_.replaced)
        sync_.originals.emplace(index, slot);
    slot = std::move(entry);
    disk_.known = false;
    unsaved_ = true;
}

void DataList::Remove(std::size_t index) {
    if (index >= entries_.size())
        throw std::out_of_range("DataList::Remove");
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    disk_.known = false;
    unsaved_ = true;
    // The entries after it move up: the list is saved whole.
    sync_.replaced = true;
}

void DataList::Assign(std::vector<std::string> entries) {
    entries_ = std::move(entries);
    disk_.known = false;
    sync_.replaced = true;
    unsaved_ = true;
}

void DataList::Clear() {
    entries_.clear();
    disk_.known = false;
    sync_.replaced = true;
    unsaved_ = true;
}

void DataList::Synced(const std::string& path, std::optional<DataFileStamp> stamp) {
    // The list and its file agree: read from it, or written to it.
    unsaved_ = false;
    sync_.path = path;
    sync_.stamp = stamp;
    sync_.count = entries_.size();
    sync_.originals.clear();
    sync_.replaced = false;
}

bool DataList::ChangedOnDisk() const {
    const std::string path = Path();
    return !sync_.path.empty() && sync_.path == path && StampOfPath(path) != sync_.stamp;
}

DataFileLines ReadDataFileLines(std::string_view text, std::size_t maxEntryLength) {
    LineCutter cutter(maxEntryLength);
    cutter.Feed(text);
    cutter.Finish();
    return {std::move(cutter.Entries()), cutter.SetAside()};
}

std::vector<std::string> DataFileEntries(std::string_view text) {
    return ReadDataFileLines(text).entries;
}

std::string DataFileText(const std::vector<std::string>& entries) {
    return FileText(entries, 0);
}

std::string DataFilePath(const DataList& list, const std::string& dataFolder) {
    return dataFolder + "/" + list.FileName();
}

LoadOutcome LoadDataFile(DataList& list) {
    return LoadDataFile(list, list.Folder());
}

LoadOutcome LoadDataFile(DataList& list, const std::string& dataFolder) {
    list.folder_ = dataFolder;
    const std::string path = list.Path();
    FileLines lines;
    std::optional<DataFileStamp> stamp;
    {
        FileLock lock(path);
        lines = ReadFileLines(path, list.maxEntryLength_);
        if (lines.result == ReadResult::Failed)
            return {LoadStatus::Unreadable, FromQString(lines.error)};
        if (lines.result == ReadResult::Missing) {
            // No file yet: one that appears before the first save is another
            // writer's, and is kept. Entries the list holds are in no file.
            list.Synced(path, std::nullopt);
            list.unsaved_ = !list.entries_.empty();
            return {LoadStatus::Missing, {}};
        }
        stamp = StampOfPath(path);
    }
    list.Assign(std::move(lines.entries));
    list.Synced(path, stamp);
    // Lines that could not be read must survive the next save, in a copy.
    list.damagedPath_.clear();
    list.damagedLines_ = lines.setAside;
    if (lines.setAside > 0)
        list.damagedPath_ = path;
    // A private file already in the form a save writes holds every entry as it
    // is: the next message of a long log is appended to it, not the whole log
    // rewritten. Any other file is rewritten (and made private) by the first save.
    list.disk_.known = false;
    if (stamp && lines.inFileForm && IsPrivate(path))
        list.disk_ = {true, path, list.entries_.size(), *stamp};
    return {};
}

// Another writer changed the file since the list last read or wrote it: takes
// the file as it is now and applies the list's own changes on top. False after
// telling why when the file cannot be read.
bool MergeOutsideChanges(DataList& list, const std::string& path, SaveOutcome& outcome) {
    DataList::SyncState& sync = list.sync_;
    FileLines lines = ReadFileLines(path, list.maxEntryLength_);
    if (lines.result == ReadResult::Failed) {
        ReportWriteError(outcome, lines.error);
        return false;
    }
    // A file someone deleted holds nothing to keep: the list is written whole.
    if (lines.result == ReadResult::Missing) {
        list.disk_.known = false;
        return true;
    }
    std::vector<std::string> current = std::move(lines.entries);
    const std::size_t fromFile = current.size();

    std::map<std::size_t, std::string> originals;
    for (const auto& [index, original] : sync.originals) {
        if (const auto at = FindChanged(current, index, original)) {
            originals.emplace(*at, current[*at]);
            current[*at] = list.entries_[index];
        }
    }
    for (std::size_t i = sync.count; i < list.entries_.size(); ++i)
        current.push_back(std::move(list.entries_[i]));
    list.entries_ = std::move(current);

    // The list now stands for the file as read, with its own changes still to write.
    const std::optional<DataFileStamp> stamp = StampOfPath(path);
    sync.stamp = stamp;
    sync.count = fromFile;
    sync.originals = std::move(originals);
    if (lines.setAside > 0) {
        list.damagedPath_ = path;
        list.damagedLines_ = lines.setAside;
    }
    list.disk_.known = false;
    if (stamp && sync.originals.empty() && lines.inFileForm && IsPrivate(path))
        list.disk_ = {true, path, fromFile, *stamp};
    return true;
}

SaveOutcome SaveDataFile(DataList& list) {
    SaveOutcome outcome;
    if (list.Folder().empty()) {
        outcome.Failure = SaveFailure::NoFolder;
        ReportWriteError(outcome, QStringLiteral("no data folder is set"));
        return outcome;
    }
    const std::string path = list.Path();
    FileLock lock(path);
    if (list.ChangedOnDisk()) {
        if (!list.sync_.replaced) {
            if (!MergeOutsideChanges(list, path, outcome)) {
                outcome.Failure = SaveFailure::ReadFailed;
                return outcome;
            }
        } else if (StampOfPath(path)) {
            const std::optional<KeptCopy> kept = KeepOutsideCopy(path);
            if (!kept) {
                outcome.Failure = SaveFailure::CopyNotKept;
                ReportWriteError(
                    outcome,
                    QStringLiteral("a copy of the other program's version could not be kept"));
                return outcome;
            }
            outcome.Told.push_back(kept->Told);
        }
    }

    DataList::DiskState& disk = list.disk_;
    const bool onlyAdded = disk.known && disk.path == path && disk.count <= list.entries_.size();
    if (onlyAdded) {
        const auto stamp = AppendToFile(path, disk.stamp, FileText(list.entries_, disk.count));
        if (stamp) {
            disk.count = list.entries_.size();
            disk.stamp = *stamp;
            list.Synced(path, *stamp);
            return outcome;
        }
    }

    disk.known = false;
    if (list.damagedPath_ == path) {
        const std::optional<KeptCopy> kept =
            KeepDamagedCopy(path, SetAsideNote(list.FileName(), list.damagedLines_));
        if (!kept) {
            outcome.Failure = SaveFailure::CopyNotKept;
            ReportWriteError(outcome,
                             QStringLiteral("a copy of the damaged file could not be kept"));
            return outcome;
        }
        outcome.Told.push_back(kept->Told);
        list.damagedPath_.clear();
        list.damagedLines_ = 0;
    }
    if (const auto error = ReplaceFile(path, FileText(list.entries_, 0))) {
        outcome.Failure = SaveFailure::WriteFailed;
        ReportWriteError(outcome, *error);
        return outcome;
    }
    // Without a stamp the next save simply rewrites the file again.
    const std::optional<DataFileStamp> stamp = StampOfPath(path);
    if (stamp)
        disk = {true, path, list.entries_.size(), *stamp};
    list.Synced(path, stamp);
    return outcome;
}

Notices WithoutSaveFailure(const Notices& told, const std::string& error) {
    Notices kept;
    const std::string failure = kWriteErrorText + error;
    for (const Notice& notice : told) {
        if (notice.Text != failure)
            kept.push_back(notice);
    }
    return kept;
}

Notices SaveBeforeClosing(DataList& list) {
    if (!list.Unsaved())
        return {};
    SaveOutcome saved = SaveDataFile(list);
    if (saved.Saved())
        return std::move(saved.Told);
    // One box says it all: the failure's own notice gives way to it.
    Notices told = WithoutSaveFailure(saved.Told, saved.Error);
    told.push_back({Notice::Shown::Box,
                    "The changes to " + list.FileName() +
                        " could not be saved before closing and are lost: " + saved.Error});
    return told;
}

}  // namespace corvane
