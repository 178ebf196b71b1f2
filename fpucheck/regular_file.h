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

// Removes `name` unless it is missing, refusing a symbolic link or anything
// but a regular file as open_regular_file does. Returns false on failure.
bool remove_regular_file(const char* name);

// One line on standard error: the problem, the file's name and errno's text.
void complain(const char* problem, const char* name);
