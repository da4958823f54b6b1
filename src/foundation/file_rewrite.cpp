/*
 * Writes a file's replacement under a temporary name and renames it into place; a non-null stream
 * marks an open rewrite, so after a failed begin, a finish or an abandon, another finish returns
 * false and another abandon does nothing.
 */
#include "foundation/file_rewrite.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/files.h"
#include "foundation/sjis.h"

bool begin_file_rewrite(file_rewrite* rewrite, const char* path)
{
    rewrite->stream = nullptr;
    rewrite->path[0] = '\0';
    rewrite->temp_path[0] = '\0';
    // The 8 covers ".XXXXXX" and the terminator, so the longest path accepted has 1016 bytes.
    if (!path || !path[0] || std::strlen(path) + 8 > sizeof rewrite->temp_path) return false;
    copy_text_bounded(rewrite->path, path, sizeof rewrite->path);
    std::snprintf(rewrite->temp_path, sizeof rewrite->temp_path, "%s.XXXXXX", path);

    // Beside the old file, so that the rename stays on one file system.
    const int fd = mkstemp(rewrite->temp_path);
    if (fd < 0) return false;
    struct stat st;
    const mode_t mode = stat(path, &st) == 0 ? (st.st_mode & 07777) : 0644;
    // mkstemp creates the file for its owner alone, so the mode has to be set explicitly.
    fchmod(fd, mode);
    rewrite->stream = fdopen(fd, "w");
    if (!rewrite->stream) {
        close(fd);
        unlink(rewrite->temp_path);
        return false;
    }
    return true;
}

bool finish_file_rewrite(file_rewrite* rewrite)
{
    if (!rewrite->stream) return false;
    FILE* stream = rewrite->stream;
    rewrite->stream = nullptr;
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    // The call stands before "&& ok" here and below, so that an earlier failure still closes the
    // stream.
    ok = fsync(fileno(stream)) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    ok = ok && rename_durably(rewrite->temp_path, rewrite->path);
    if (!ok) unlink(rewrite->temp_path);
    return ok;
}

void abandon_file_rewrite(file_rewrite* rewrite)
{
    if (!rewrite->stream) return;
    std::fclose(rewrite->stream);
    rewrite->stream = nullptr;
    unlink(rewrite->temp_path);
}

ssize_t read_whole_line(FILE* stream, char** line, size_t* capacity)
{
    return getline(line, capacity, stream);
}
