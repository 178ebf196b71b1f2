// The handlers of GET and PUT, the program's only channel to the outside,
// one byte at a time through read_file and write_file (semantics.h).
#include "simulate/machine.h"
#include "simulate/semantics.h"

const char usb_exception_message[] = "Message: USB exception detected\n";

void get() { semantics::get(decode_fields(inst)); }
void put() { semantics::put(decode_fields(inst)); }
