// CDescriptionFileTemplate: an emulator description file read as a pattern for files
// with more GPUs. Its first GPU ("GPU0" and every "GPU0_..." I2C dump section) is copied
// once per GPU, with the keys that must differ between GPUs (PCI location, IDs, the
// adapters and displays that point at a GPU) renumbered.
#pragma once

#include <string>
#include <vector>

class CDescriptionFileTemplate
{
public:
    // Reads the pattern; false when the file cannot be read or has no "GPU0" section.
    bool Load(const char* lpPath);

    // Writes a description file of nGpus emulated GPUs of that vendor; false when the
    // file cannot be written.
    bool WriteNVIDIA(const char* lpPath, int nGpus) const;
    bool WriteAMD(const char* lpPath, int nGpus) const;

private:
    struct SECTION
    {
        std::string name;
        std::vector<std::string> lines;  // "key=value" lines, comments dropped
    };
    typedef std::vector<SECTION> SECTIONS;

    // The GPU0 sections renamed for GPU nGpu; the caller renumbers the keys of the first.
    SECTIONS CopyGpu(int nGpu) const;
    // The sections whose name starts with the prefix and goes on with digits only.
    SECTIONS NumberedSections(const char* lpPrefix) const;

    static void SetKey(SECTION& section, const char* lpKey, const std::string& value);
    static std::string GetKey(const SECTION& section, const char* lpKey);
    static bool Write(const char* lpPath, const SECTIONS& sections);

    SECTIONS m_sections;
};
