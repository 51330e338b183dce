// A program that only carries resources, so the tests read the resources of a file other than
// their own.
int
main()
{
	return 0;
}
