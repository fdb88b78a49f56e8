// Links the whole core (see core/CMakeLists.txt) and runs nothing of it: the proof is
// that this program links on Qt Core alone.
int main()
{
    return 0;
}
