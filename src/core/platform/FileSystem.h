#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvane {

// Reads a whole file as bytes. Returns nothing when the file cannot be opened or read;
// errorNumber then holds the system's reason.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int& errorNumber);

// Whether Morvane may write this existing file or into this existing folder. Besides the
// system's answer, a file or folder without any write permission bit counts as read-only even
// for the superuser, as the read-only attribute does on Windows.
bool IsWritable(const std::filesystem::path& path);

// The file a write to `path` really changes: symbolic links are followed to their final target,
// so replacing the target never replaces the link itself.
std::filesystem::path ResolveWriteTarget(const std::filesystem::path& path);

// Writes `bytes` to `path` so that a crash never leaves a truncated file: the bytes go to a
// temporary file in the same folder, which is then renamed over the target, keeping the
// target's permissions. Returns 0 on success, otherwise the system's error number; an existing
// target that is not writable gives EACCES and is left untouched.
int WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

// Copies `source` over `target` atomically (see WriteFileAtomically). Returns false, changing
// nothing, when the source cannot be read or the target cannot be written. With
// `replaceExisting` false an existing target is left as it is and the result is false.
bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target, bool replaceExisting);

// Resolves a path the way Windows would, ignoring letter case: each part that does not exist
// with the given spelling is matched against the entries of its folder without regard to case.
// Parts that match nothing keep the given spelling, so a file that does not exist yet is
// created with it. Symbolic links are followed by the file system as usual.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path);

// Appends `name` to `folder` and resolves the result with ResolveCaseInsensitive.
std::filesystem::path JoinCaseInsensitive(const std::filesystem::path& folder, const std::string& name);

// Folder and file tests on a path given as text; an empty text is never an existing folder.
bool IsExistingFolder(const std::string& path);
bool IsExistingFile(const std::filesystem::path& path);

// Converts between the UTF-8 text the core keeps and a file-system path.
std::filesystem::path PathFromUtf8(const std::string& text);
std::string PathToUtf8(const std::filesystem::path& path);

} // namespace morvane
