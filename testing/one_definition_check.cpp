// A program that does nothing: the build links every library into it whole,
// so that a global name defined twice stops the build (see CMakeLists.txt).
int main() { return 0; }
