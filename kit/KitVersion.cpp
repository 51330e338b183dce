// The kit's version, for programs that report what they run on.
extern "C" const char*
kit_version()
{
	return "1.0";
}
