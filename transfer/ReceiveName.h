#pragma once
// Whether a file name a sender offers stays inside the folder it is received into: not empty, not
// absolute, no ".." among its parts. rz refuses absolute names itself but follows "../", so the
// transfer checks every name it reports and ends the transfer on one that would leave the folder.

#include <QString>

bool IsNameInsideFolder(const QString& name);
