/* Compiled as strict C99: the C interface's header must build for every C
   caller. */

#include <halvex/halvex_c.h>

#if !defined(__STDC_VERSION__) || __STDC_VERSION__ != 199901L
#error "this file is meant to be compiled as C99"
#endif

uint32_t halvex_c_header_builds_as_c99(void);
uint32_t halvex_c_header_builds_as_c99(void) {
  halvex_state_callback state = NULL;
  halvex_activated_callback activated = NULL;
  halvex_release_callback release = NULL;
  (void)state;
  (void)activated;
  (void)release;
  return HALVEX_C_ABI_VERSION;
}
