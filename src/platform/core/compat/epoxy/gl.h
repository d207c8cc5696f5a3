#pragma once
// In the browser the GL entry points are WebGL 2's, declared by OpenGL ES 3.0's
// header and linked by emscripten: the function loader the desktop build uses
// has no part there. Only the web build puts this folder on the path.
#include <GLES3/gl3.h>
