// The seeded fuzzing driver: corpus, mutations, the failure reports and the per-input
// time limit (see FuzzDriver.h).
#include "FuzzDriver.h"

#include <windows.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace
{
// ---------------------------------------------------------------------------------------
// Mutations

// Values that parsers get wrong: limits of 32-bit numbers in both notations, negative,
// empty, overlong and malformed numbers, long lists.
const char* const g_textValues[] = {
    "0", "1", "-1", "2", "7", "8", "255", "256", "65535", "65536", "2147483647", "2147483648", "-2147483648",
    "4294967295", "4294967296", "FFFFFFFF", "7FFFFFFF", "80000000", "99999999999999999999999999", "0x", "",
    " ", "-", "1e39", "-1e39", "nan", "inf", "0000000000000000000000000000000000000001", ",,,", "1,,2",
    "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35",
    "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12", "zz zz", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"};

// Written over a whole 4-byte word by MutateBinary. Many values sit on or beside a limit, such as
// 255, 256 and 257, or 0x7FFFFFFF, 0x80000000 and 0x80000001, where sizes and counts wrap or
// change sign.
const uint32_t g_words[] = {0,     1,      2,          3,          4,          7,          8,         15,
                            16,    31,     32,         64,         127,        128,        255,       256,
                            257,   1000,   4096,       65535,      65536,      0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                            0xFFFFFFFE, 0x00010000, 0x00020000, 0x00020001, 0x01000000, 0xFF000000, 0x80000001};

// Picks floats that upset range checks and conversions: NaN fails every ordered comparison, 1e-40f
// is denormal, 2.15e9f is just above the largest signed 32-bit number, and 4e9f still fits an
// unsigned one.
float InterestingFloat(CFuzzRandom& random)
{
    const float values[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0.0f, -0.0f, FLT_MAX, -FLT_MAX, 1e-40f,
                            4e9f, -4e9f, 2.15e9f, 1.0f, 100.0f, 2000.0f, -100.0f, 16777217.0f};
    return values[random.Below(sizeof(values) / sizeof(values[0]))];
}

std::string RandomName(CFuzzRandom& random)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    std::string strName;
    // Mostly 1 to 12 characters, but one name in eight may be up to 300 long, to press on
    // fixed-size name buffers.
    size_t nLength = 1 + random.Below(random.Below(8) == 0 ? 300 : 12);
    for (size_t i = 0; i < nLength; i++)
        strName += letters[random.Below(sizeof(letters) - 1)];
    return strName;
}

// Of eight draws, one gives a run of 1 to 6000 equal characters, one a random name and the other
// six an entry of g_textValues.
std::string InterestingValue(CFuzzRandom& random)
{
    switch (random.Below(8))
    {
    case 0:
        return std::string(1 + random.Below(6000), "9AF-"[random.Below(4)]);
    case 1:
        return RandomName(random);
    default:
        return g_textValues[random.Below(sizeof(g_textValues) / sizeof(g_textValues[0]))];
    }
}

// Each line keeps its newline, so JoinLines gives back the exact text. "a\nb" splits into "a\n"
// and "b", and an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t nStart = 0;
    while (nStart < text.size())
    {
        size_t nEnd = text.find('\n', nStart);
        // A last line without a newline ends at the last character; nEnd + 1 then equals the size
        // and the loop stops.
        if (nEnd == std::string::npos)
            nEnd = text.size() - 1;
        lines.push_back(text.substr(nStart, nEnd + 1 - nStart));
        nStart = nEnd + 1;
    }
    return lines;
}

// Replaces the digits of a name (a section's or a key's) with an interesting number, or
// the whole name with a random one.
std::string MutateName(const std::string& strName, CFuzzRandom& random)
{
    // Only the first run of digits is replaced: "Fan12Speed3" may become "Fan255Speed3". This
    // happens two times in three when there is a digit; otherwise the whole name is made up.
    size_t nDigit = strName.find_first_of("0123456789");
    if (nDigit != std::string::npos && random.Below(3) != 0)
    {
        size_t nEnd = strName.find_first_not_of("0123456789", nDigit);
        if (nEnd == std::string::npos)
            nEnd = strName.size();
        const char* const numbers[] = {"0", "1", "2", "3", "7", "8", "9", "15", "16", "31", "32", "63", "64",
                                       "99", "127", "128", "255", "256", "1000", "4294967295", "-1", "00"};
        return strName.substr(0, nDigit) + numbers[random.Below(sizeof(numbers) / sizeof(numbers[0]))] +
               strName.substr(nEnd);
    }
    return RandomName(random);
}

// Changes one part of a line and leaves the rest readable, so that the input still gets past the
// first parsing steps and reaches the code behind them.
void MutateLine(std::string& strLine, CFuzzRandom& random)
{
    std::string strEnd;
    // Takes the line ending off, in its original order, so that the mutation cannot swallow it; it
    // is put back at the end.
    while (!strLine.empty() && (strLine.back() == '\n' || strLine.back() == '\r'))
    {
        strEnd.insert(strEnd.begin(), strLine.back());
        strLine.pop_back();
    }
    if (!strLine.empty() && strLine[0] == '[')
    {
        size_t nClose = strLine.find(']');
        // For "[GPU0]" the bracket is at 5, so four characters from 1 give "GPU0". Without a
        // closing bracket the rest of the line is the name.
        std::string strName = strLine.substr(1, nClose == std::string::npos ? std::string::npos : nClose - 1);
        // One header in ten loses its closing bracket. Text that followed the bracket is dropped
        // in both cases.
        strLine = random.Below(10) == 0 ? "[" + MutateName(strName, random) : "[" + MutateName(strName, random) + "]";
    }
    else
    {
        size_t nEquals = strLine.find('=');
        // A line without '=' is treated as a name. Otherwise one time in four the key changes and
        // "=value" stays; the other times the key stays and the value is replaced.
        if (nEquals == std::string::npos || random.Below(4) == 0)
            strLine = MutateName(nEquals == std::string::npos ? strLine : strLine.substr(0, nEquals), random) +
                      (nEquals == std::string::npos ? "" : strLine.substr(nEquals));
        else
            strLine = strLine.substr(0, nEquals + 1) + InterestingValue(random);
    }
    // A last line without an ending gets a newline, so a line inserted after it does not run into
    // it.
    strLine += strEnd.empty() ? "\n" : strEnd;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& strLine : lines)
        text += strLine;
    return text;
}

// Applies one mutation to a text input. Cases 0 to 5 take one draw in fourteen each; the remaining
// eight go to MutateLine, which keeps the structure of the file.
void MutateText(std::string& input, const std::vector<std::string>& corpus, CFuzzRandom& random)
{
    std::vector<std::string> lines = SplitLines(input);
    switch (random.Below(14))
    {
    case 0:  // a byte flipped
        if (!input.empty())
            input[random.Below(input.size())] ^= (char)(1u << random.Below(8));
        // Returns at once because the byte was changed in input itself; joining the lines below
        // would restore the old text. The next case returns for the same reason.
        return;
    case 1:  // cut short: mostly in the last line or two, now and then anywhere
        // Three times in four at most 40 bytes go: a 100-byte input keeps 60 to 100. The + 1 keeps
        // the bound above zero for an empty input.
        input.resize(random.Below(4) ? input.size() - random.Below(std::min<size_t>(input.size(), 40) + 1)
                                     : random.Below(input.size() + 1));
        return;
    case 2:  // a line twice
        if (!lines.empty())
        {
            size_t n = random.Below(lines.size());
            lines.insert(lines.begin() + (std::ptrdiff_t)random.Below(lines.size() + 1), lines[n]);
        }
        break;
    case 3:  // a line removed
        if (!lines.empty())
            lines.erase(lines.begin() + (std::ptrdiff_t)random.Below(lines.size()));
        break;
    case 4:  // a line of another corpus input
    {
        std::vector<std::string> other = SplitLines(corpus[random.Below(corpus.size())]);
        if (!other.empty())
            lines.insert(lines.begin() + (std::ptrdiff_t)random.Below(lines.size() + 1),
                         other[random.Below(other.size())]);
        break;
    }
    case 5:  // two lines swapped
        // Both draws may hit the same line, and the text then stays as it was.
        if (lines.size() > 1)
            std::swap(lines[random.Below(lines.size())], lines[random.Below(lines.size())]);
        break;
    default:  // a value, a key or a section name changed
        if (!lines.empty())
            MutateLine(lines[random.Below(lines.size())], random);
        break;
    }
    input = JoinLines(lines);
}

// Applies one mutation to a binary input, seen as a row of 4-byte words. Except for cutting and
// growing, the cases keep the size, so fields stay at their offsets.
void MutateBinary(std::string& input, CFuzzRandom& random)
{
    // One to three bytes left at the end do not count as a word, so the 4-byte writes below stay
    // inside the input.
    size_t nWords = input.size() / 4;
    switch (random.Below(8))
    {
    case 0:  // a bit flipped
        if (!input.empty())
            input[random.Below(input.size())] ^= (char)(1u << random.Below(8));
        break;
    case 1:  // cut short
        input.resize(random.Below(input.size() + 1));
        break;
    case 2:  // grown
        input.append(random.Below(64), (char)random.Below(256));
        break;
    case 3:  // a float
        if (nWords)
        {
            float f = InterestingFloat(random);
            memcpy(&input[4 * random.Below(nWords)], &f, 4);
        }
        break;
    case 4:  // a block copied over another place
        if (nWords > 1)
        {
            // One to 16 words, and always fewer than the input has.
            size_t nLength = 4 * (1 + random.Below(std::min<size_t>(nWords - 1, 16)));
            size_t nFrom = 4 * random.Below(nWords), nTo = 4 * random.Below(nWords);
            std::string block = input.substr(nFrom, nLength);
            // Clipped at the end of the input so that its size stays the same: a 12-byte block
            // copied to offset 24 of 32 bytes replaces only the last 8.
            input.replace(nTo, std::min(block.size(), input.size() - nTo), block.substr(0, input.size() - nTo));
        }
        break;
    default:  // a word (counts, versions, sizes, flags): the first words matter most
        if (nWords)
        {
            uint32_t w = g_words[random.Below(sizeof(g_words) / sizeof(g_words[0]))];
            // Half of the draws are limited to the first eight words, or to fewer in a short
            // input.
            size_t nWord = random.Below(2) ? random.Below(std::min<size_t>(nWords, 8)) : random.Below(nWords);
            memcpy(&input[4 * nWord], &w, 4);
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Corpus

std::string WindowsPath(std::string strPath)
{
    std::replace(strPath.begin(), strPath.end(), '/', '\\');
    // A path from the root is taken to be on drive Z:, where Wine shows the host's file system by
    // default: "/src/a" becomes "Z:\src\a", while "C:/a" only gets its slashes turned.
    if (!strPath.empty() && strPath[0] == '\\')
        strPath = "Z:" + strPath;
    return strPath;
}

// Returns an empty string when the file cannot be opened, the same as for an empty file.
std::string ReadFile(const std::string& strPath)
{
    std::string content;
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (!pFile)
        return content;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pFile)) > 0)
        content.append(buffer, n);
    fclose(pFile);
    return content;
}

// FuzzMutate picks inputs by their index in this list, so adding, removing or renaming a corpus
// file can change what a given seed produces. A missing folder gives an empty list, which FuzzMain
// reports.
std::vector<std::string> ReadCorpus(const char* lpKind)
{
    std::string strFolder = WindowsPath(std::string(GPUHAL_SOURCE_DIR) + "/tests/fuzz/corpus/" + lpKind);
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA((strFolder + "\\*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(data.cFileName);
        while (FindNextFileA(hFind, &data));
        FindClose(hFind);
    }
    std::sort(names.begin(), names.end());  // the same order on every machine
    std::vector<std::string> corpus;
    for (const std::string& strName : names)
        corpus.push_back(ReadFile(strFolder + "\\" + strName));
    return corpus;
}

// ---------------------------------------------------------------------------------------
// Failure reports and the time limit

const char* g_lpKind = "";
// These globals hand the running input to Report, which may be called from the crash filter, the
// terminate handler or the watchdog thread.
volatile uint64_t g_seed = 0;
// Borrowed from the caller of RunOne, and set only while that input is in use.
const std::string* volatile g_pInput = NULL;
volatile LONG g_bInputRunning = 0;
volatile DWORD g_dwInputStart = 0;   // tick count when the running input started
DWORD g_dwTimeLimit = 60000;          // ms

// Writes the input and says where; nothing on the heap, which may be damaged by then.
void Report(const char* lpWhat)
{
    char szName[128];
    // Corpus inputs and --input files run with seed 0, so their reports share one file name, and
    // CREATE_ALWAYS replaces the earlier file.
    snprintf(szName, sizeof(szName), "fuzz-%s-%llu.input", g_lpKind, (unsigned long long)g_seed);
    HANDLE hFile = CreateFileA(szName, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile != INVALID_HANDLE_VALUE)
    {
        DWORD dwWritten = 0;
        // Read once, so that the test and the write use the same pointer even if the main thread
        // clears it meanwhile.
        const std::string* pInput = g_pInput;
        if (pInput)
            WriteFile(hFile, pInput->data(), (DWORD)pInput->size(), &dwWritten, NULL);
        CloseHandle(hFile);
    }
    char szFull[MAX_PATH] = {0};
    GetFullPathNameA(szName, MAX_PATH, szFull, NULL);
    fprintf(stderr, "fuzz %s: %s at seed %llu; input written to %s\n  replay: bash scripts/fuzz.sh %s %llu\n",
            g_lpKind, lpWhat, (unsigned long long)g_seed, szFull, g_lpKind, (unsigned long long)g_seed);
    // The callers that follow with TerminateProcess skip the C runtime's cleanup, so the message
    // is pushed out here.
    fflush(stderr);
}

// Installed as the filter for unhandled exceptions. It ends the process with code 3, which tells a
// crash from a failed check (1) and a hang (4).
LONG WINAPI OnCrash(EXCEPTION_POINTERS* pException)
{
    // The address finds the place: addr2line -e <fuzzer>.exe <address>.
    char szWhat[128];
    snprintf(szWhat, sizeof(szWhat), "crash (exception %08lX%s at %p)",
             (unsigned long)pException->ExceptionRecord->ExceptionCode,
             pException->ExceptionRecord->ExceptionCode == EXCEPTION_ILLEGAL_INSTRUCTION
                 ? ", a trapped undefined behaviour"
                 : "",
             pException->ExceptionRecord->ExceptionAddress);
    Report(szWhat);
    // A normal exit would run destructors and exit handlers in a process whose memory may be
    // damaged.
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Covers C++ exceptions that nobody catches. A terminate handler must not return, so the process
// ends here.
void OnTerminate()
{
    Report("uncaught exception");
    TerminateProcess(GetCurrentProcess(), 3);
}

// Runs in its own thread, because the main thread is stuck in the target when this is needed. It
// looks four times a second, so a hang is reported up to about 250 ms after the limit.
DWORD WINAPI Watchdog(LPVOID)
{
    for (;;)
    {
        Sleep(250);
        DWORD dwStart = g_dwInputStart;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 gives 512 ms.
        if (g_bInputRunning && GetTickCount() - dwStart > g_dwTimeLimit)
        {
            Report("hang (over the per-input time limit)");
            TerminateProcess(GetCurrentProcess(), 4);
        }
    }
}

// Runs the target on one input and returns its answer, 0 meaning failure. The input must stay
// alive until the return, as g_pInput points to it.
int RunOne(const FUZZ_TARGET& target, const std::string& input, uint64_t seed)
{
    g_seed = seed;
    g_pInput = &input;
    g_dwInputStart = GetTickCount();
    // Raised after the seed, input and start time are in place, since the watchdog acts on them
    // once it sees the flag.
    InterlockedExchange(&g_bInputRunning, 1);
    int nResult = target.pRun(input);
    // Lowered before a report is written, so the time spent on the file does not count as a hang.
    InterlockedExchange(&g_bInputRunning, 0);
    if (!nResult)
        Report("answer out of bounds");
    // Cleared only now because Report reads the input through it.
    g_pInput = NULL;
    return nResult;
}
}  // namespace

uint32_t CFuzzRandom::Next()
{
    // splitmix64: the same numbers from the same seed with every compiler and library.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Returns bits 16 to 47 of the mixed value. Each call moves the state on, so one more or one
    // fewer draw in a mutation changes everything that follows it for the same seed.
    return (uint32_t)((z ^ (z >> 31)) >> 16);
}

// Serves the input as an endless stream by starting over at its end: with three bytes, the fourth
// call returns the first one again. No input or an empty one gives zeros.
uint8_t CFuzzAnswerStream::Next()
{
    if (!m_pInput || m_pInput->empty())
        return 0;
    uint8_t b = (uint8_t)(*m_pInput)[m_nPos % m_pInput->size()];
    m_nPos++;
    return b;
}

uint32_t CFuzzAnswerStream::NextWord()
{
    uint32_t w = 0;
    // The first byte goes lowest: 01 02 03 04 gives 0x04030201 on any machine.
    for (int i = 0; i < 4; i++)
        w |= (uint32_t)Next() << (8 * i);
    return w;
}

void CFuzzAnswerStream::Fill(void* p, size_t cb)
{
    for (size_t i = 0; i < cb; i++)
        static_cast<uint8_t*>(p)[i] = Next();
}

// Starts from a random corpus input and stacks mutations on it, each working on the result of the
// one before. The generator is new for each call, so an input does not depend on the seeds run
// earlier.
std::string FuzzMutate(const std::vector<std::string>& corpus, FUZZ_INPUT_SHAPE shape, uint64_t seed)
{
    if (corpus.empty())
        return std::string();
    CFuzzRandom random(seed);
    std::string input = corpus[random.Below(corpus.size())];
    // One to 4 mutations in three of four inputs; the fourth may get up to 16.
    size_t nMutations = 1 + random.Below(random.Below(4) == 0 ? 16 : 4);
    for (size_t i = 0; i < nMutations; i++)
    {
        if (shape == FUZZ_TEXT)
            MutateText(input, corpus, random);
        else
            MutateBinary(input, random);
    }
    return input;
}

// Prints the reason and always returns 0, the failure value of a target, so a check can end with
// "return FuzzFail(...)".
int FuzzFail(const char* lpFormat, ...)
{
    fprintf(stderr, "fuzz %s: ", g_lpKind);
    va_list args;
    va_start(args, lpFormat);
    vfprintf(stderr, lpFormat, args);
    va_end(args);
    fprintf(stderr, "\n");
    return 0;
}

// For targets that take a path and not a buffer: the content lives in a temporary file for as long
// as this object does.
CFuzzInputFile::CFuzzInputFile(const std::string& content)
{
    char szFolder[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, szFolder);
    char szPath[MAX_PATH] = {0};
    // With 0 as the number, Windows finds an unused name and creates the file at once, so parallel
    // runs get different ones; the fopen below then fills it.
    GetTempFileNameA(szFolder, "fuz", 0, szPath);
    m_strPath = szPath;
    FILE* pFile = fopen(szPath, "wb");
    if (pFile)
    {
        fwrite(content.data(), 1, content.size(), pFile);
        fclose(pFile);
    }
}

CFuzzInputFile::~CFuzzInputFile()
{
    DeleteFileA(m_strPath.c_str());
}

// Counts headers made of the prefix, in either case, and then digits only. With "GPU", "[gpu12]"
// counts but "[GPU]" and "[GPU1x]" do not, and a repeated section counts each time.
unsigned FuzzCountNumberedSections(const std::string& input, const char* lpPrefix)
{
    unsigned nCount = 0;
    size_t nPrefix = strlen(lpPrefix);
    // A carriage return alone ends a line too, as the profile readers take it.
    std::string text = input;
    // A "\r\n" becomes two newlines; the extra empty line has no '[' and is skipped.
    std::replace(text.begin(), text.end(), '\r', '\n');
    for (const std::string& strLine : SplitLines(text))
    {
        size_t nStart = strLine.find_first_not_of(" \t");
        if (nStart == std::string::npos || strLine[nStart] != '[' ||
            _strnicmp(strLine.c_str() + nStart + 1, lpPrefix, nPrefix) != 0)
            continue;
        size_t nDigits = nStart + 1 + nPrefix;
        size_t nClose = strLine.find(']', nDigits);
        // In "[GPU12]" the digits start at 4 and the bracket is at 6. The first non-digit from 4
        // on is also at 6, so nothing but digits lies between.
        if (nClose != std::string::npos && nClose > nDigits &&
            strLine.find_first_not_of("0123456789", nDigits) == nClose)
            nCount++;
    }
    return nCount;
}

// Returns 0 when all inputs pass, 1 when a target rejects an input and 2 for bad arguments or a
// missing corpus. Crashes and hangs end the process elsewhere, with 3 and 4.
int FuzzMain(int argc, char** argv, const FUZZ_TARGET& target)
{
    // Set first, because the reports and FuzzFail name the target through it.
    g_lpKind = target.lpKind;
    uint64_t seed = 1, count = 1;
    const char* lpInputFile = NULL;
    bool bPrint = false;
    for (int i = 1; i < argc; i++)
    {
        std::string strArg = argv[i];
        // An option that lacks its value, such as a final "--seed", falls through to the usage
        // message.
        if (strArg == "--seed" && i + 1 < argc)
            seed = strtoull(argv[++i], NULL, 10);
        else if (strArg == "--count" && i + 1 < argc)
            count = strtoull(argv[++i], NULL, 10);
        else if (strArg == "--input" && i + 1 < argc)
            lpInputFile = argv[++i];
        else if (strArg == "--time-limit" && i + 1 < argc)
            g_dwTimeLimit = (DWORD)strtoul(argv[++i], NULL, 10) * 1000;
        else if (strArg == "--print")
            bPrint = true;
        else
        {
            fprintf(stderr, "usage: fuzz_%s [--seed S] [--count N] [--input FILE] [--print] [--time-limit SECONDS]\n",
                    target.lpKind);
            return 2;
        }
    }
    // No crash dialog, no error boxes: a failure reports itself and ends the process.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // The handlers and the watchdog must be in place before the first input runs.
    SetUnhandledExceptionFilter(OnCrash);
    std::set_terminate(OnTerminate);
    // Closing the handle does not stop the thread; it runs until the process ends.
    CloseHandle(CreateThread(NULL, 0, Watchdog, NULL, 0, NULL));

    // A given file runs once as it is, without corpus or mutation, to replay a saved input.
    if (lpInputFile)
    {
        std::string input = ReadFile(lpInputFile);
        return RunOne(target, input, 0) ? 0 : 1;
    }
    std::vector<std::string> corpus = ReadCorpus(target.lpKind);
    if (corpus.empty())
    {
        fprintf(stderr, "fuzz %s: no corpus in tests/fuzz/corpus/%s\n", target.lpKind, target.lpKind);
        return 2;
    }
    // Prints the input this seed makes without running the target, so an input that crashes it can
    // still be looked at.
    if (bPrint)
    {
        std::string input = FuzzMutate(corpus, target.shape, seed);
        fwrite(input.data(), 1, input.size(), stdout);
        return 0;
    }
    // Every corpus input first runs as it is: a valid input must pass.
    for (size_t i = 0; i < corpus.size(); i++)
        if (!RunOne(target, corpus[i], 0))
            return 1;
    for (uint64_t n = 0; n < count; n++)
    {
        // Each input has its own seed: --seed 100 --count 3 runs 100, 101 and 102, and a failure
        // at 102 can be repeated with --seed 102 alone.
        std::string input = FuzzMutate(corpus, target.shape, seed + n);
        if (!RunOne(target, input, seed + n))
            return 1;
    }
    printf("fuzz %s: seeds %llu to %llu passed\n", target.lpKind, (unsigned long long)seed,
           (unsigned long long)(seed + count - 1));
    return 0;
}
