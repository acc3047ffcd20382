// The seeded fuzzing driver shared by every fuzz_*.cpp: it reads a kind's corpus of
// valid inputs, makes one mutated input per seed (the same seed always gives the same
// input), runs it through the kind's target and stops at the first failure.
//
// A failure is a crash (an access violation, a trapped undefined behaviour, an
// uncaught exception), a hang (an input that runs longer than the per-input limit), or
// a target that answers 0 (an answer outside the bounds the input allows; the target
// prints which). Each prints the seed and writes the input to "fuzz-<kind>-<seed>.input"
// in the current folder.
//
// Command line of a fuzzer:
//   --seed S --count N   inputs of seeds S to S+N-1 (default: seed 1, 1 input)
//   --input FILE         one input read from a file (a written-out failure, say)
//   --print              writes the input of --seed to standard output and runs nothing
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum FUZZ_INPUT_SHAPE
{
    FUZZ_TEXT,   // lines of "[section]" and "key=value": line and value mutations too
    FUZZ_BINARY  // records: word and float mutations
};

struct FUZZ_TARGET
{
    const char* lpKind;      // also the corpus folder under tests/fuzz/corpus/
    FUZZ_INPUT_SHAPE shape;
    // Runs one input: 1 when every answer was within bounds, 0 otherwise.
    int (*pRun)(const std::string& input);
};

// The reproducible random numbers of one seed.
class CFuzzRandom
{
public:
    explicit CFuzzRandom(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Next();
    // 0 to n - 1 (0 when n is 0).
    size_t Below(size_t n) { return n ? (size_t)(Next() % n) : 0; }

private:
    uint64_t m_state;
};

// The answers a fake driver gives from one input, read as one stream of bytes (again
// from the start when it runs out; all zero for an empty input).
class CFuzzAnswerStream
{
public:
    void Start(const std::string& input)
    {
        m_pInput = &input;
        m_nPos = 0;
    }
    uint8_t Next();
    // The next four bytes, the first the lowest.
    uint32_t NextWord();
    // cb bytes of the stream into p.
    void Fill(void* p, size_t cb);

private:
    const std::string* m_pInput = nullptr;
    size_t m_nPos = 0;
};

// The mutated input of one seed, made from one of the corpus inputs.
std::string FuzzMutate(const std::vector<std::string>& corpus, FUZZ_INPUT_SHAPE shape, uint64_t seed);

// Prints a bound that an answer broke; returns 0 so that a target can "return FuzzFail(...)".
int FuzzFail(const char* lpFormat, ...);

// A file in the temporary folder holding an input, removed at destruction.
class CFuzzInputFile
{
public:
    explicit CFuzzInputFile(const std::string& content);
    ~CFuzzInputFile();
    const char* Path() const { return m_strPath.c_str(); }

private:
    std::string m_strPath;
};

// Counts the lines of a text input that open a section whose name starts with lpPrefix
// and goes on with digits only ("[GPU12]" for "GPU"), without regard to case.
unsigned FuzzCountNumberedSections(const std::string& input, const char* lpPrefix);

int FuzzMain(int argc, char** argv, const FUZZ_TARGET& target);
