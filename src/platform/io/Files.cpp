/*
 * Chooses the documents folder and reads, writes, copies and lists whole files through POSIX calls
 * and std::filesystem. WriteAllAtomic is the centre: it fills a temporary file with WriteFully,
 * flushes it, renames it over the target and then flushes the folder; Copy goes through it too.
 * The folder choice is state shared by the callers, and changing it also resets PlayerPrefs. File
 * errors come back as return values, often with a log entry.
 */
#include "platform/io/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// Empty means that no folder is chosen yet; DocumentsFolder then picks one on its next call.
std::string& DocumentsState() {
    static std::string folder;
    return folder;
}

bool& FallbackState() {
    static bool fallback = false;
    return fallback;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// The size test keeps the root folder "/" from becoming empty.
std::string StripTrailingSeparators(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// '*' matches any run of characters (also none), '?' exactly one.
bool MatchMask(std::string_view name, std::string_view mask) {
    size_t n = 0, m = 0;
    // Only the last star is remembered. When matching fails after it, that star takes one more
    // character and matching restarts behind it: for "a.xml.xml" and "*.xml" the mask first runs
    // out too early, and the retries go on until the star covers "a.xml".
    size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

// A write may take only part of the data or be interrupted by a signal, so this loops until
// nothing is left. On false, errno still holds the reason for the caller.
bool WriteFully(int fd, const std::string& contents) {
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here is not worth failing the write for.
void SyncFolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = fs::path(".");
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The choice is made once and kept. The reference is to the shared string, so a later
// SetDocumentsFolder changes what it shows.
const std::string& Files::DocumentsFolder() {
    std::string& folder = DocumentsState();
    if (folder.empty()) {
        if (char* pref = SDL_GetPrefPath("Hearthwall", "Hearthwall")) {
            folder = StripTrailingSeparators(pref);
            SDL_free(pref);
        } else {
            Log::Error(std::string("Files: no per-user data folder (") + SDL_GetError() +
                       "); using the working folder");
            folder.assign(1, '.');
            FallbackState() = true;
        }
        MakeFolders(folder);
    }
    return folder;
}

bool Files::DocumentsFolderIsFallback() {
    return FallbackState();
}

// An empty folder brings back the unchosen state, and the next DocumentsFolder call asks SDL
// again. Reload drops preferences not yet saved, so a caller who wants them must save first.
void Files::SetDocumentsFolder(const std::string& folder) {
    DocumentsState() = folder.empty() ? std::string() : StripTrailingSeparators(folder);
    FallbackState() = false;
    if (!DocumentsState().empty()) MakeFolders(DocumentsState());
    // The preferences live in the documents folder, so they follow it.
    PlayerPrefs::Reload();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
    std::error_code ec;
    // A missing file or a folder gives nullopt without a log entry; an empty file gives an empty
    // string.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Files: cannot open " + path + " for reading");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Log::Error("Files: cannot read " + path);
        return std::nullopt;
    }
    return std::move(text).str();
}

bool Files::WriteAllAtomic(const std::string& path, const std::string& contents) {
    const std::string temp = path + ".tmp";
    // A temporary file left by a crash is stale; anything else of that name (a folder) is not
    // ours to remove, and the exclusive create below then fails.
    struct stat st {};
    // lstat judges a symbolic link itself, so even a link to a folder is removed here.
    if (::lstat(temp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(temp.c_str());

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Files: cannot write " + path + ": cannot create " + temp + ": " +
                   ErrnoText(errno));
        return false;
    }
    bool ok = WriteFully(fd, contents);
    // errno is kept at once, since close and unlink below may overwrite it.
    int err = ok ? 0 : errno;
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // The descriptor is closed even after a failed write, but an earlier error is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("Files: cannot write " + path + ": " + ErrnoText(err));
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool Files::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        Log::Error("Files: cannot rename " + from + " to " + to + ": " + ec.message());
        return false;
    }
    return true;
}

// When there was nothing to remove, the result is false without a log entry.
bool Files::Remove(const std::string& path) {
    std::error_code ec;
    bool removed = fs::remove(path, ec);
    if (ec) {
        Log::Error("Files: cannot remove " + path + ": " + ec.message());
        return false;
    }
    return removed;
}

bool Files::Copy(const std::string& from, const std::string& to) {
    std::optional<std::string> contents = ReadAll(from);
    if (!contents) {
        Log::Error("Files: cannot copy " + from + ": it cannot be read");
        return false;
    }
    return WriteAllAtomic(to, *contents);
}

std::vector<std::string> Files::List(const std::string& folder, const std::string& mask) {
    std::vector<std::string> result;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::Warning("Files: cannot list " + folder + ": " + ec.message());
        return result;
    }
    // increment(ec) reports an error instead of throwing and then leaves the iterator at the end,
    // so the entries found so far are still returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (MatchMask(name, mask)) result.push_back(Join(folder, name));
    }
    if (ec) Log::Warning("Files: listing " + folder + " stopped early: " + ec.message());
    std::sort(result.begin(), result.end());
    return result;
}

std::string Files::Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    std::string joined = folder;
    if (joined.back() != '/') joined += '/';
    // Leading slashes of the name are dropped, so Join("/a", "/b") is "/a/b".
    size_t start = 0;
    while (start < name.size() && name[start] == '/') ++start;
    joined.append(name, start, std::string::npos);
    return joined;
}

bool Files::MakeFolders(const std::string& folder) {
    std::error_code ec;
    // create_directories returns false for a folder that already exists, so is_directory decides
    // the result instead.
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder, ec)) return true;
    Log::Error("Files: cannot create folder " + folder);
    return false;
}

}  // namespace hw
