#pragma once
// File dialogs give names as Qt holds them: a name whose bytes are not
// UTF-8 comes back with replacement characters and, encoded again, names
// nothing. The bytes are found again on the disk.
#include <QString>
#include <string>

namespace dw {

// The bytes of the file or folder `shown` stands for: each part of the path
// as given when it exists, else the one entry of its folder whose decoded
// name is that part. Where no entry or more than one matches, the rest is
// encoded as it is (and then names nothing, or a new file).
std::string NativePathOf(const QString& shown);

}  // namespace dw
