// Opening fpucheck's own files in a folder that other users may write to: a
// symbolic link or a special file planted in place of one is refused, never
// followed, and the check is made on what was opened, so that nothing can be
// swapped in between.
#pragma once

// Opens `name` with `flags` (O_RDONLY, or O_WRONLY with O_CREAT and
// O_TRUNC), new files getting the mode 0666 less the umask. When it is a
// symbolic link or not a regular file, writes "refusing" with the reason to
// standard error; when it cannot be opened, `problem`, the name and the
// system's reason. Returns the descriptor (close-on-exec), or -1.
int open_regular_file(const char* name, int flags, const char* problem);

// Leaves `name` an empty regular file of this user's, readable and writable
// by this user alone, without ever leaving the name free in between: made
// with O_EXCL when it is missing, else emptied in place. In a shared folder
// with the sticky bit nobody else can then put a link or a file of theirs in
// its place before the simulator opens it by name. A symbolic link, a
// special file, another user's file and one with further hard links are
// refused as open_regular_file refuses. Returns false on failure.
bool empty_own_file(const char* name);

// One line on standard error: the problem, the file's name and errno's text.
void complain(const char* problem, const char* name);
