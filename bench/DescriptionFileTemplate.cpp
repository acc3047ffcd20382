/*
 * Turns a description file for one GPU into files for several. Load splits the text into named
 * sections of raw lines, which stay unchanged afterwards; the two writers work on copies, rename
 * them, overwrite the keys that must differ and pass the list to Write. Both writers need a
 * successful Load first, because they index the first copied section without checking. Keys are
 * matched as plain text at the start of a line, so case and spacing count.
 */
#include "DescriptionFileTemplate.h"

#include <stdio.h>
#include <string.h>

namespace
{
std::string Trim(const std::string& text)
{
    size_t nFirst = text.find_first_not_of(" \t\r\n");
    if (nFirst == std::string::npos)
        return "";
    size_t nLast = text.find_last_not_of(" \t\r\n");
    return text.substr(nFirst, nLast - nFirst + 1);
}

std::string Number(int nValue)
{
    char szText[16];
    snprintf(szText, sizeof(szText), "%d", nValue);
    return szText;
}

std::string Hex8(int nValue)
{
    char szText[16];
    snprintf(szText, sizeof(szText), "%08X", (unsigned)nValue);
    return szText;
}

bool StartsWith(const std::string& text, const char* lpPrefix)
{
    // A text shorter than the prefix compares as unequal, so it needs no length check of its own.
    return text.compare(0, strlen(lpPrefix), lpPrefix) == 0;
}
}  // namespace

bool CDescriptionFileTemplate::Load(const char* lpPath)
{
    m_sections.clear();
    // Binary mode leaves the carriage returns in the text; Trim removes them with the other white
    // space.
    FILE* pFile = fopen(lpPath, "rb");
    if (!pFile)
        return false;
    char szLine[4096];
    while (fgets(szLine, sizeof(szLine), pFile))
    {
        std::string line = Trim(szLine);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[' && line[line.size() - 1] == ']')
        {
            SECTION section;
            section.name = line.substr(1, line.size() - 2);
            m_sections.push_back(section);
        }
        else if (!m_sections.empty())
            m_sections.back().lines.push_back(line);
    }
    fclose(pFile);
    // This check is what guarantees that CopyGpu returns at least one section.
    for (const SECTION& section : m_sections)
        if (section.name == "GPU0")
            return true;
    return false;
}

CDescriptionFileTemplate::SECTIONS CDescriptionFileTemplate::CopyGpu(int nGpu) const
{
    SECTIONS copies;
    for (const SECTION& section : m_sections)
    {
        // The underscore keeps a section such as GPU01 from passing as part of GPU0. Copies keep
        // the file's order, so GPU0 must stand before its GPU0_ sections for the writers'
        // copies[0] to be the GPU itself.
        if (section.name != "GPU0" && !StartsWith(section.name, "GPU0_"))
            continue;
        SECTION copy = section;
        // Position 4 is just past "GPU0": for GPU 3, "GPU0" becomes "GPU3" and "GPU0_X" becomes
        // "GPU3_X".
        copy.name = "GPU" + Number(nGpu) + section.name.substr(4);
        copies.push_back(copy);
    }
    return copies;
}

CDescriptionFileTemplate::SECTIONS CDescriptionFileTemplate::NumberedSections(const char* lpPrefix) const
{
    SECTIONS found;
    for (const SECTION& section : m_sections)
    {
        // A name equal to the bare prefix is dropped here, since the digit test below finds
        // nothing wrong in an empty rest.
        if (!StartsWith(section.name, lpPrefix) || section.name.size() == strlen(lpPrefix))
            continue;
        if (section.name.find_first_not_of("0123456789", strlen(lpPrefix)) == std::string::npos)
            found.push_back(section);
    }
    return found;
}

void CDescriptionFileTemplate::SetKey(SECTION& section, const char* lpKey, const std::string& value)
{
    // The equals sign belongs to the match: without it, setting "GPU" could overwrite a "GPUID="
    // line.
    std::string prefix = std::string(lpKey) + "=";
    for (std::string& line : section.lines)
    {
        if (StartsWith(line, prefix.c_str()))
        {
            line = prefix + value;
            return;
        }
    }
    section.lines.push_back(prefix + value);
}

std::string CDescriptionFileTemplate::GetKey(const SECTION& section, const char* lpKey)
{
    std::string prefix = std::string(lpKey) + "=";
    for (const std::string& line : section.lines)
        if (StartsWith(line, prefix.c_str()))
            return line.substr(prefix.size());
    return "";
}

bool CDescriptionFileTemplate::Write(const char* lpPath, const SECTIONS& sections)
{
    FILE* pFile = fopen(lpPath, "wb");
    if (!pFile)
        return false;
    for (const SECTION& section : sections)
    {
        // The file is opened in binary mode, so the line ends are written out in full and not
        // translated again.
        fprintf(pFile, "[%s]\r\n", section.name.c_str());
        for (const std::string& line : section.lines)
            fprintf(pFile, "%s\r\n", line.c_str());
        fprintf(pFile, "\r\n");
    }
    // Closing flushes the text still buffered, so a disk error can first show up here.
    return fclose(pFile) == 0;
}

// GPU n sits on PCI bus 1 + n with GPU ID 100 + n; the first display shows every GPU.
bool CDescriptionFileTemplate::WriteNVIDIA(const char* lpPath, int nGpus) const
{
    SECTIONS sections;
    for (int nGpu = 0; nGpu < nGpus; nGpu++)
    {
        SECTIONS copies = CopyGpu(nGpu);
        SetKey(copies[0], "BusID", Number(1 + nGpu));
        SetKey(copies[0], "GPUID", Number(100 + nGpu));
        sections.insert(sections.end(), copies.begin(), copies.end());
    }
    SECTIONS displays = NumberedSections("DISPLAY");
    if (!displays.empty())
    {
        std::string gpus;
        for (int nGpu = 0; nGpu < nGpus; nGpu++)
            gpus += (nGpu ? "," : "") + Number(nGpu);
        // Only the first display is kept, and its list names every GPU: three GPUs give "0,1,2".
        SetKey(displays[0], "GPU", gpus);
        sections.push_back(displays[0]);
    }
    return Write(lpPath, sections);
}

// GPU n sits on PCI bus 3 + n; each GPU gets its own copy of every adapter of the
// pattern, numbered on from the adapters of the GPUs before it.
bool CDescriptionFileTemplate::WriteAMD(const char* lpPath, int nGpus) const
{
    SECTIONS sections, adapters;
    SECTIONS patternAdapters = NumberedSections("ADAPTER");
    for (int nGpu = 0; nGpu < nGpus; nGpu++)
    {
        std::string bus = Number(3 + nGpu);
        SECTIONS copies = CopyGpu(nGpu);
        SetKey(copies[0], "BusNumber", bus);
        sections.insert(sections.end(), copies.begin(), copies.end());

        // Adapters of one GPU stay next to each other with the same bus number; the benchmark's
        // direct AMD pass relies on this to count each GPU once.
        for (const SECTION& pattern : patternAdapters)
        {
            // The running size numbers adapters across GPUs. With two pattern adapters, the second
            // one of GPU 1 gets index 3, bus 4, DISPLAY4 and ID 00000004.
            int nIndex = (int)adapters.size();
            SECTION adapter = pattern;
            adapter.name = "ADAPTER" + Number(nIndex);
            SetKey(adapter, "AdapterIndex", Number(nIndex));
            SetKey(adapter, "BusNumber", bus);
            // The suffix keeps the copies' UDIDs apart, as they all start from the same pattern
            // value.
            SetKey(adapter, "UDID", GetKey(pattern, "UDID") + "_GPU" + Number(nGpu));
            SetKey(adapter, "DisplayName", "\\\\.\\DISPLAY" + Number(nIndex + 1));
            SetKey(adapter, "OSDisplayIndex", Number(nIndex));
            SetKey(adapter, "ID", Hex8(nIndex + 1));
            adapters.push_back(adapter);
        }
    }
    sections.insert(sections.end(), adapters.begin(), adapters.end());
    return Write(lpPath, sections);
}
