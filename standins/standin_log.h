#pragma once
// Stand-ins for the programs of the installed product. Each records what it
// received as one UTF-8 line in a shared log, so tests can check real effects:
//   program <TAB> event <TAB> current directory <TAB> command line <CR LF>
// The log is %ZK_STANDIN_LOG%, or zelkor-standins.log in the temporary folder.

void RecordStandInEvent(const wchar_t* event);
