// datcodec_abandon_output FOLDER: starts the output of FOLDER/t.dat, writes to
// it and ends the process at once, without committing, discarding or closing
// anything, as a process that is killed would. The tests then look at what the
// folder holds.
#include <cstdlib>
#include <memory>

#include "core/platform/Files.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::unique_ptr<datcodec::Folder> folder = datcodec::openDiskFolder(datcodec::pathFromUtf8(argv[1]));
  std::unique_ptr<datcodec::OutputFile> out = folder->createOutput("t.dat");
  if (!out) return 3;
  out->append("new", 3);
  out.release();  // never destroyed: the process ends with the file open
  std::_Exit(9);
}
