// Basic types of the kit, and the mapping of errno values onto its status codes. Header only
// apart from the mapping; safe from any thread.
#ifndef KIT_SUPPORT_DEFS_H
#define KIT_SUPPORT_DEFS_H

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

#include <Errors.h>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef int32 thread_id;
// An add-on file loaded into the program.
typedef int32 image_id;
typedef uint32 type_code;
typedef uint32 perform_code;

// The kit's status code for an errno value: B_OK for 0, B_ERROR for values it has no code for.
status_t status_from_errno(int error);

#ifndef B_INFINITE_TIMEOUT
#define B_INFINITE_TIMEOUT (INT64_MAX)
#endif

#endif
