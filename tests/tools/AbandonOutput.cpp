// datcodec_abandon_output FOLDER [named]: starts the output of FOLDER/t.dat,
// writes to it and ends the process at once, without committing, discarding or
// closing anything, as a process that is killed would. With "named", the output
// is a named temporary file; the program then says "ready" on standard output
// and waits for a signal to end it. The tests then look at what the folder holds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "core/platform/Files.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  const bool named = argc == 3 && std::strcmp(argv[2], "named") == 0;
  const std::unique_ptr<datcodec::Folder> folder = datcodec::openDiskFolder(
      datcodec::pathFromUtf8(argv[1]), named ? datcodec::TemporaryFiles::Named : datcodec::TemporaryFiles::Unnamed);
  std::unique_ptr<datcodec::OutputFile> out = folder->createOutput("t.dat");
  if (!out) return 3;
  out->append("new", 3);
  if (named) {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  out.release();  // never destroyed: the process ends with the file open
  std::_Exit(9);
}
