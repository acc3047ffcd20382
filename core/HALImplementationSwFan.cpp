// CHALImplementation: the software automatic fan control of one GPU. Each of fans 0-3
// may have its own temperature curve; a pass reads the GPU temperature once and sets
// every enabled fan from its curve, with a hysteresis on falling temperature.
#include "HALImplementation.h"

#include <float.h>

#include "core/HALSwFanPlatform.h"
#include "core/MonitoringValueConversion.h"

namespace
{
// The entry of a fan index, -1 for an index outside 0-3.
int SwAutoFanEntry(int nFan)
{
    return ((unsigned)nFan < HAL_SW_AUTO_FAN_COUNT) ? nFan : -1;
}
}  // namespace

void CHALImplementation::ResetLastSwAutoFanControlState()
{
    for (int i = 0; i < HAL_SW_AUTO_FAN_COUNT; i++)
    {
        m_dwLastSwAutoFanSpeed[i] = 0xFFFFFFFF;
        m_nLastSwAutoFanTemperature[i] = 0;
        m_nLastSwAutoFanMode[i] = -1;
    }
}

void CHALImplementation::EnableSwAutoFanControl(int nFan, int bEnable)
{
    if (nFan == HAL_SW_AUTO_FAN_ALL)
    {
        int bSwitchedOn = 0;
        for (int i = 0; i < HAL_SW_AUTO_FAN_COUNT; i++)
        {
            if (!m_bSwAutoFanControl[i] && bEnable)
                bSwitchedOn = 1;
            m_bSwAutoFanControl[i] = bEnable;
        }
        if (bSwitchedOn)
            ResetLastSwAutoFanControlState();
    }
    else
    {
        int nEntry = SwAutoFanEntry(nFan);
        if (nEntry < 0)
            return;
        if (!m_bSwAutoFanControl[nEntry] && bEnable)
            ResetLastSwAutoFanControlState();
        m_bSwAutoFanControl[nEntry] = bEnable;
    }

    // The fan count is taken once, when software control is first switched on.
    if (bEnable && !m_dwSwAutoFanCount)
        m_dwSwAutoFanCount = GetFanCount();
}

int CHALImplementation::IsSwAutoFanControlEnabled(int nFan)
{
    int nEntry = (nFan == HAL_SW_AUTO_FAN_ALL) ? 0 : SwAutoFanEntry(nFan);
    return nEntry < 0 ? 0 : m_bSwAutoFanControl[nEntry];
}

int CHALImplementation::IsSwAutoFanControlSupported(int nFan)
{
    int nEntry = (nFan == HAL_SW_AUTO_FAN_ALL) ? 0 : SwAutoFanEntry(nFan);
    return nEntry < 0 ? 0 : m_swAutoFanSpeedCurve[nEntry].IsInitialized();
}

void CHALImplementation::SetSwAutoFanSpeedCurve(int nFan, CFanSpeedCurve* pCurve, DWORD dwFlags, int bKeep)
{
    int nEntry = SwAutoFanEntry(nFan);
    if (nEntry < 0)
        return;

    // Firmware road: the curve goes into the fan's firmware; the software state stays.
    if ((dwFlags & HAL_SW_AUTO_FAN_FLAG_FIRMWARE) && IsFirmwareFanSpeedCurveSupported(nFan))
    {
        if (bKeep && !pCurve)
            return;
        int bAuto = (IsAutoFanControlEnabled(nFan) || IsSwAutoFanControlEnabled(nFan)) ? 1 : 0;
        SetFirmwareFanSpeedCurve(nFan, pCurve, bAuto);
        return;
    }

    // Software road.
    int bWasAuto = IsAutoFanControlEnabled(nFan);
    int bWasSw = IsSwAutoFanControlEnabled(nFan);
    m_swAutoFanSpeedCurve[nEntry].Init(pCurve);
    // Every fan is clamped to the GPU's fan 0 limits.
    m_dwSwAutoFanSpeedMin[nEntry] = GetFanSpeedMin(0);
    m_dwSwAutoFanSpeedMax[nEntry] = GetFanSpeedMax(0);

    if (m_swAutoFanSpeedCurve[nEntry].IsInitialized())
    {
        // A fan under a manual speed keeps it until the host switches it to automatic.
        EnableSwAutoFanControl(nFan, (bWasAuto || bWasSw) ? 1 : 0);
    }
    else
    {
        EnableSwAutoFanControl(nFan, 0);
        if (bWasSw)
            SetFanSpeed(nFan, 1, 0xFFFFFFFF, 1);
    }
    ResetLastSwAutoFanControlState();
}

void CHALImplementation::OnSwAutoFanSpeedControl(DWORD dwFlags, int bSync)
{
    if ((dwFlags & HAL_SW_AUTO_FAN_FLAG_FIRMWARE) && IsFirmwareFanSpeedCurveSupported(0))
        return;

    LONG nTemperature = 0;
    if (!bSync)
    {
        // A temperature that no source gave leaves every fan as it is.
        if (!QueryHwGpuTemperature(0, &nTemperature))
            return;
        DWORD dwCount = m_dwSwAutoFanCount < HAL_SW_AUTO_FAN_COUNT ? m_dwSwAutoFanCount : HAL_SW_AUTO_FAN_COUNT;
        for (DWORD i = 0; i < dwCount; i++)
        {
            if (m_bSwAutoFanControl[i])
                SwAutoFanStep((int)i, (int)i, nTemperature, dwFlags);
        }
    }
    else if (m_bSwAutoFanControl[0])
    {
        if (!QueryHwGpuTemperature(0, &nTemperature))
            return;
        // Fan 0's curve and state drive one speed for all fans of the GPU.
        SwAutoFanStep(0, HAL_SW_AUTO_FAN_ALL, nTemperature, dwFlags);
    }
}

void CHALImplementation::SwAutoFanStep(int nEntry, int nFan, LONG nTemperature, DWORD dwFlags)
{
    CFanSpeedCurve& curve = m_swAutoFanSpeedCurve[nEntry];
    DWORD dwSpeed = 0;
    if (!MonitoringFloatToClampedDword(curve.GetFanSpeed((float)nTemperature), &dwSpeed))
        return;  // empty curve (or a curve value that is no number)

    int bAuto = ((dwFlags & HAL_SW_AUTO_FAN_FLAG_ZERO_IS_AUTO) && dwSpeed == 0) ? 1 : 0;

    if (m_dwSwAutoFanSpeedMin[nEntry] && dwSpeed < m_dwSwAutoFanSpeedMin[nEntry])
        dwSpeed = m_dwSwAutoFanSpeedMin[nEntry];
    if (m_dwSwAutoFanSpeedMax[nEntry] && dwSpeed > m_dwSwAutoFanSpeedMax[nEntry])
        dwSpeed = m_dwSwAutoFanSpeedMax[nEntry];

    int bChanged = 1;
    // Nothing applied since the last reset: the fan is set whatever the temperature.
    if (m_nLastSwAutoFanMode[nEntry] >= 0)
    {
        bChanged = (dwSpeed != m_dwLastSwAutoFanSpeed[nEntry] || bAuto != m_nLastSwAutoFanMode[nEntry]) ? 1 : 0;
        LONG nLastTemperature = m_nLastSwAutoFanTemperature[nEntry];
        if (bChanged && nTemperature < nLastTemperature)
        {
            LONGLONG nHysteresis = curve.GetStepMode() ? HAL_SW_AUTO_FAN_STEP_HYSTERESIS(dwFlags)
                                                       : HAL_SW_AUTO_FAN_HYSTERESIS(dwFlags);
            bChanged = ((LONGLONG)nLastTemperature - (LONGLONG)nTemperature > nHysteresis) ? 1 : 0;
        }
    }

    if (!(dwFlags & HAL_SW_AUTO_FAN_FLAG_FORCE) && !bChanged)
        return;

    // Only an applied change is remembered (and announced): a failed one is tried again
    // on the next pass.
    if (!SetFanSpeed(nFan, bAuto, bAuto ? 0xFFFFFFFF : dwSpeed, 1))
        return;
    if (dwFlags & HAL_SW_AUTO_FAN_FLAG_BEEP)
        SwFanPlatform().pfnMessageBeep(0);
    m_dwLastSwAutoFanSpeed[nEntry] = dwSpeed;
    m_nLastSwAutoFanTemperature[nEntry] = nTemperature;
    m_nLastSwAutoFanMode[nEntry] = bAuto;
}
