#pragma once
// Folders and files of the person's data: made private, and why one cannot
// be used, said in words a person can act on.

#include <QString>

// Creates a folder and its missing parents, each readable by the owner only:
// the folder holds a person's finances. True when the folder exists.
bool MakePrivatePath(const QString &path);

// The target of a symbolic link that points at nothing (a drive that is not
// mounted, say); empty for anything else.
QString DanglingLinkTarget(const QString &path);

// Why `folder` cannot be created or written, as a sentence with a way out;
// empty when nothing is wrong that can be seen from here.
QString FolderProblem(const QString &folder);

// Removes the temporary files a replacement of `target` left when it was
// killed part-way (QSaveFile's "<name>.XXXXXX" beside it), once they are old
// enough that no write still in progress can own them.
void RemoveStaleTemporaries(const QString &target, int olderThanSeconds = 120);
