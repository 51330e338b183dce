// The module's file is a shared object that the saver host loads, and also a program: it names
// the system's dynamic loader as its interpreter and has an entry point of its own, as the C
// library's own file does. Started as a program it shows the About alert and ends.
#include <cstdlib>

#include "ScreenApp.h"

int
main()
{
	ScreenApp app;
	app.Run();
	return 0;
}

// The loader runs the initialisers of every library the file needs, but leaves the program's own
// to the C library's start, as for any executable: the entry therefore starts the program the
// way an executable's start code does, through __libc_start_main, with the arguments, the
// loader's end routine and the stack's end as the loader hands them over.
#if defined(__x86_64__)
extern "C" const char kNocturoInterpreter[] __attribute__((section(".interp"), used))
	= "/lib64/ld-linux-x86-64.so.2";
asm(".text\n"
	".globl nocturo_start\n"
	".type nocturo_start, @function\n"
	"nocturo_start:\n"
	"	xor %ebp, %ebp\n"
	"	mov %rdx, %r9\n"
	"	pop %rsi\n"
	"	mov %rsp, %rdx\n"
	"	and $-16, %rsp\n"
	"	push %rax\n"
	"	push %rsp\n"
	"	xor %r8d, %r8d\n"
	"	xor %ecx, %ecx\n"
	"	mov main@GOTPCREL(%rip), %rdi\n"
	"	call *__libc_start_main@GOTPCREL(%rip)\n"
	"	hlt\n");
#elif defined(__aarch64__)
extern "C" const char kNocturoInterpreter[] __attribute__((section(".interp"), used))
	= "/lib/ld-linux-aarch64.so.1";
asm(".text\n"
	".globl nocturo_start\n"
	".type nocturo_start, %function\n"
	"nocturo_start:\n"
	"	mov x29, #0\n"
	"	mov x30, #0\n"
	"	mov x5, x0\n"
	"	ldr x1, [sp]\n"
	"	add x2, sp, #8\n"
	"	mov x6, sp\n"
	"	mov x3, #0\n"
	"	mov x4, #0\n"
	"	adrp x0, :got:main\n"
	"	ldr x0, [x0, :got_lo12:main]\n"
	"	bl __libc_start_main\n"
	"	brk #1\n");
#else
#error "The module's entry point is written for x86-64 and AArch64 only."
#endif
