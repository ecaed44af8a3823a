// What libmd's configure script would find on x86-64: none of its options apply.
