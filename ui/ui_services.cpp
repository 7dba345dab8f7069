/*
 * Reports an abort request while left Ctrl and C are held, asking through replaceable key
 * functions; a null is_down means no abort.
 */
#include "ui/ui_services.h"

LoaderKeys loader_keys = {key_is_down, key_wait_code};

bool loader_abort_requested() {
  return loader_keys.is_down && loader_keys.is_down(STDKEY_LCONTROL) && loader_keys.is_down(STDKEY_C);
}
