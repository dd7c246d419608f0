#ifndef HALVEX_TESTS_C_INTERFACE_FAILING_NEW_H_
#define HALVEX_TESTS_C_INTERFACE_FAILING_NEW_H_

/* The program's operator new, which every library of the process calls on
   Linux: the n-th call from now (1 = the next) throws std::bad_alloc; 0
   cancels. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void failing_new_fail_nth(uint64_t n);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* HALVEX_TESTS_C_INTERFACE_FAILING_NEW_H_ */
