#include "io/stream.h"

#include "io/handle_table.h"

namespace {

HandleTable<Stream>& streamTable() {
    static HandleTable<Stream> table;
    return table;
}

}  // namespace

Stream::Stream() { streamTable().add(this); }

Stream::~Stream() { streamTable().remove(this); }

int32_t streamHandle(Stream* stream) { return HandleTable<Stream>::handleOf(stream); }

Stream* findStream(int32_t handle) { return streamTable().find(handle); }
