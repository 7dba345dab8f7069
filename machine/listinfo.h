// The machine-description listing (-listinfo): every system of a driver list
// as one XML document.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <orvo>
//     <system name="coleco" sourcefile="systems/coleco.cpp" [cloneof="..."]>
//       <description>ColecoVision</description>
//       <year>1982</year>
//       <manufacturer>Coleco</manufacturer>
//       <rom name="coleco.rom" size="8192" crc="3aa93ef3"/>   (status="nodump" without a CRC)
//       <sample name="shot.wav"/>
//       <chip type="cpu" name="Z80" clock="3579545" [soundonly="yes"]/>
//       <chip type="audio" name="SN76496" clock="3579545" count="1"/>
//       <video screen="raster" width="256" height="192" orientation="horizontal" refresh="60" colors="16"/>
//       <input ports="4" players="2" buttons="2" coins="0"/>
//       <driver status="good" color="good" sound="good" computer="no"/>
//     </system>
//   </orvo>
#pragma once
#include <cstdio>

#include "core/driver.h"

void listinfo_all(FILE* out, const SystemDriver* const* list = drivers);
