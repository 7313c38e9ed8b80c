// datcodec-gui: the window program.
#include "DatCodecApp.h"

int main(int argc, char** argv) {
  CDatCodecApp app(argc, argv);
  return app.run();
}
