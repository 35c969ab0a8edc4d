#pragma once

// The three data lists the program keeps for the whole run (the message log, the
// address book and the groups) and the files they are kept in. Entries are comma
// text lines of Windows-1252 bytes, written to the file after every change.
//
// Other programs may write the same files (a second sender, a synchronised copy):
// every save takes the file's lock ("<file>.lock" beside it, an exclusive flock
// held only for the write) and applies this list's own changes since it last read
// or wrote the file on top of what the file holds now. Entries another writer
// added or changed are kept; see SaveDataFile.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notice.h"

namespace corvane {

inline constexpr const char* kLogFileName = "Log.dat";
inline constexpr const char* kAddressFileName = "Addbook.dat";
inline constexpr const char* kGroupFileName = "Groups.dat";

// The longest line of a data file that loads as an entry: far longer than any
// message, contact or log entry the program writes. A longer line is damaged
// (a file that was never a list, or text run together), and is set aside as a
// line holding a zero byte is.
inline constexpr std::size_t kMaxEntryLength = 64 * 1024;
// A group's entry names every member, so Groups.dat allows for a group of every
// contact of a very large address book.
inline constexpr std::size_t kMaxGroupEntryLength = 16 * 1024 * 1024;

// The longest entry a list of this file loads.
std::size_t MaxEntryLengthOf(std::string_view fileName);

// Identity, size and modification time of a data file as we last left it; any
// difference means someone else has been at the file.
struct DataFileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeSec = 0;
    std::int64_t mtimeNsec = 0;
    bool operator==(const DataFileStamp&) const = default;
};

enum class LoadStatus {
    Loaded,      // the list holds the file's entries
    Missing,     // there is no file yet (the first run): the list kept what it held
    Unreadable,  // the file could not be read: the list kept what it held; Error says why
};

struct LoadOutcome {
    LoadStatus Status = LoadStatus::Loaded;
    std::string Error;  // the system's description, for Unreadable
};

enum class SaveFailure {
    None,         // saved
    NoFolder,     // the list was never given a folder
    ReadFailed,   // the file another writer changed could not be read to merge
    CopyNotKept,  // the other or damaged version could not be kept as a copy
    WriteFailed,  // the file could not be written
};

struct [[nodiscard]] SaveOutcome {
    SaveFailure Failure = SaveFailure::None;
    // What the window shows, in order: where a copy was kept, then the failure,
    // "Error writing to data file: <what failed>".
    Notices Told;
    // What failed, in the system's words: the <what failed> of that notice.
    std::string Error;

    bool Saved() const { return Failure == SaveFailure::None; }
};

// `told` without the notice of the save failure `error` ("Error writing to data
// file: <error>"), for a caller that tells of that failure in words of its own.
Notices WithoutSaveFailure(const Notices& told, const std::string& error);

class DataList {
  public:
    // A list of the file `fileName` in `folder`; LoadDataFile sets the folder too.
    explicit DataList(std::string fileName, std::string folder = {});

    const std::string& FileName() const { return fileName_; }
    std::size_t MaxEntryLength() const { return maxEntryLength_; }
    // The folder the list was loaded from, which its saves write to.
    const std::string& Folder() const { return folder_; }
    // The list's file: the folder, "/", the file name.
    std::string Path() const;
    // Moves the list to another folder (the data folder was changed): the next
    // save writes the whole list there.
    void SetFolder(std::string folder);
    const std::vector<std::string>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    const std::string& operator[](std::size_t index) const { return entries_[index]; }

    // The list's own changes, applied to the file by the next save: entries added
    // at the end, entries changed in place, or the whole list replaced (Assign,
    // Clear, and Remove, which moves the later entries up).
    void Append(std::string entry);
    void Set(std::size_t index, std::string entry);
    void Remove(std::size_t index);
    void Assign(std::vector<std::string> entries);
    void Clear();

    // True when the list's file is no longer as this list last read or wrote it:
    // someone else has written it since.
    bool ChangedOnDisk() const;

    // True while the list holds changes its file does not: from any change until
    // a save succeeds. A list whose save failed stays unsaved, so that the next
    // save of it (its window's next OK, the last try at exit) writes the change.
    bool Unsaved() const { return unsaved_; }

  private:
    friend LoadOutcome LoadDataFile(DataList& list, const std::string& dataFolder);
    friend SaveOutcome SaveDataFile(DataList& list);

    // The last try, as the program closes, for a list whose changes are not yet in
    // its file (Unsaved): what the user is told. Nothing when there was nothing to
    // write or it is written now (but for a copy kept on the way); otherwise that
    // "The changes to <file> could not be saved before closing and are lost: <why>".
    Notices SaveBeforeClosing(DataList& list);
    friend bool MergeOutsideChanges(DataList& list, const std::string& path, SaveOutcome& outcome);

    // What the file held right after our last write, so that a later save that
    // only adds entries can append them instead of rewriting a long log each time.
    struct DiskState {
        bool known = false;  // the file at `path` holds entries_[0, count) exactly
        std::string path;
        std::size_t count = 0;
        DataFileStamp stamp;
    };

    // The file as this list last read or wrote it, and the list's changes since.
    struct SyncState {
        std::string path;
        std::optional<DataFileStamp> stamp;            // nothing: there was no file
        std::size_t count = 0;                         // entries [0, count) came from the file
        std::map<std::size_t, std::string> originals;  // changed in place: the text before
        bool replaced = false;                         // the whole list was assigned
    };
    void Synced(const std::string& path, std::optional<DataFileStamp> stamp);

    std::string fileName_;
    std::string folder_;
    std::size_t maxEntryLength_;
    std::vector<std::string> entries_;
    DiskState disk_;
    SyncState sync_;
    // A file with lines that could not be read (a zero byte, a line longer than
    // an entry can be): kept as a copy before it is first written over, since the
    // lines set aside are not in the list.
    std::string damagedPath_;
    std::size_t damagedLines_ = 0;
    bool unsaved_ = false;
};

// Path of the list's file in `dataFolder`: the folder, "/", the file name.
std::string DataFilePath(const DataList& list, const std::string& dataFolder);

// A data file's text cut into entries: its lines, each ended by CR LF, a lone CR
// or a lone LF (a last line without one counts too). A line holding a zero byte,
// or longer than `maxEntryLength`, cannot be read: it is set aside and counted,
// and the lines before and after it are entries all the same.
struct DataFileLines {
    std::vector<std::string> entries;
    std::size_t setAside = 0;
};
DataFileLines ReadDataFileLines(std::string_view text,
                                std::size_t maxEntryLength = kMaxEntryLength);
// The entries alone.
std::vector<std::string> DataFileEntries(std::string_view text);

// The file form of entries, as a save writes them: each entry up to any zero byte,
// its line breaks as single spaces, then CR LF. DataFileEntries gives back as many
// entries as it was given.
std::string DataFileText(const std::vector<std::string>& entries);

// Sets the list's folder to `dataFolder` and replaces its entries with the file's
// lines (ReadDataFileLines, with the list's MaxEntryLength), reading the file a
// piece at a time, so that no more than the entries themselves is held. Lines
// set aside stay in the file until the first save, which keeps the file as a
// copy first and tells the user how many lines it left out. When the file cannot
// be read (as on the first run) the list keeps what it held; the window shows
// nothing then.
LoadOutcome LoadDataFile(DataList& list, const std::string& dataFolder);
// Reads the list's file again from the folder it was loaded from.
LoadOutcome LoadDataFile(DataList& list);

// Writes the list to its file in Folder(), each entry followed by CR LF, under the
// file's lock. The file is replaced atomically, so a failed save leaves the previous file as it
// was; when the file already holds every earlier entry only the new ones are
// appended. When another writer changed the file since this list last read or
// wrote it: entries added at the end and entries changed in place are applied on
// top of the file as it is now (an entry changed in place is found by its old text,
// else by its first field), and the list then holds what the file holds; a list
// replaced whole keeps the other version as a copy beside the file (the user is
// told where) and is written as it is. On a failure the list in memory keeps its
// changes for the next save. The outcome says what the window tells the user.
SaveOutcome SaveDataFile(DataList& list);

// The last try, as the program closes, for a list whose changes are not yet in
// its file (Unsaved): what the user is told. Nothing when there was nothing to
// write or it is written now (but for a copy kept on the way); otherwise that
// "The changes to <file> could not be saved before closing and are lost: <why>".
Notices SaveBeforeClosing(DataList& list);

}  // namespace corvane
