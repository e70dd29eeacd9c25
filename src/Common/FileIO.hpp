#pragma once

// Text files: the replace-on-success writer, the on-demand reader with its
// strict decoder, the file lock they share, and directory listing.

#include "Common/DirectoryListing.hpp"
#include "Common/FileLock.hpp"
#include "Common/FileReader.hpp"
#include "Common/FileWriter.hpp"
#include "Common/Utf8.hpp"
