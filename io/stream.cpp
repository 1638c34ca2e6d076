/*
 * Each Stream joins one function-local table when constructed and leaves it when destroyed, so
 * handle lookups find only live streams.
 */
#include "io/stream.h"

namespace {

HandleTable<Stream>& streamTable() {
    static HandleTable<Stream> table;
    return table;
}

}  // namespace

Stream::Stream() { streamTable().add(this); }

Stream::~Stream() { streamTable().remove(this); }

int32_t streamHandle(Stream* stream) { return toHandle(stream); }

const HandleTable<Stream>& liveStreams() { return streamTable(); }

Stream* findStream(int32_t handle) { return streamTable().find(handle); }
