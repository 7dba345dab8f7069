// The bare TI-99/4A's CRU helpers: the driver's port rows, searched as the
// core searches them.
#include "ti99_fixture.h"

namespace {

// The handler rows of the driver's CRU maps.
const PortWriteRange* write_rows() { return driver_ti994a.setup->cpus[0].port_write_map; }
const PortReadRange* read_rows() { return driver_ti994a.setup->cpus[0].port_read_map; }

}  // namespace

void Ti99Fixture::cru(int bit, int value) {
  for (const PortWriteRange* r = write_rows(); r->start != MAP_END; ++r) {
    if (r->start <= bit && bit <= r->end) {
      if (r->handler) r->handler(bit - r->start, value);
      return;
    }
  }
}

int Ti99Fixture::cru_read(int port) {
  for (const PortReadRange* r = read_rows(); r->start != MAP_END; ++r)
    if (r->start <= port && port <= r->end) return r->handler ? r->handler(port - r->start) & 0xff : 0;
  return 0;
}
