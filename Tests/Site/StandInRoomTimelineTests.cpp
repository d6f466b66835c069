/*
 * Runs StandInRoom::ParseTimeline over timeline scripts and checks the text it returns: an empty
 * string for a script it accepts, otherwise the message for the first fault. The first test walks
 * a table of small scripts, most with one fault placed at or just past a limit. The second reads
 * the demo match from disk below the directory in QIRN_ROOT and expects no fault, so that variable
 * must be set for the run.
 */
#include "StandInRoom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
	// A timeline names its first fault by line; comments and blank lines count as lines.
	TEST(StandInRoomTimeline, FaultsNameTheirLine)
	{
		struct FCase
		{
			// A whole script, not a single line; the line number in a fault counts from 1 at its
			// start.
			const char* Text;
			// The complete message expected, or an empty string where the script must be accepted.
			const char* Fault;
		};
		// The accepted first script shows what is allowed: steps out of time order (4000 comes
		// before 1200), a name with spaces, and a trailing comment. It also has kill with no
		// weapon, with a weapon, and with a weapon and respawn seconds.
		const FCase Cases[] = {
			{"# the whole match\n\n0 state pregame 4\n4000 state live 300\n1200 join 2 1 Rook the Second\n4600 shot 100 1 warden miss\n"
			 "5000 damage 1 2 25\n5000 damage 1 2 25 magnum\n6200 kill 1 100\n6300 kill 1 101 magnum\n8400 kill 101 1 warden 5\n16400 over  # done\n", ""},
			{"", "no steps"},
			{"# nothing but a comment\n", "no steps"},
			{"0 state pregame 4\nsoon over\n", "line 2: the time \"soon\" is no whole number of milliseconds from 0 to 600000"},
			{"-5 over\n", "line 1: the time \"-5\" is no whole number of milliseconds from 0 to 600000"},
			{"600001 over\n", "line 1: the time \"600001\" is no whole number of milliseconds from 0 to 600000"},
			{"99999999999999999999 over\n", "line 1: the time \"99999999999999999999\" is no whole number of milliseconds from 0 to 600000"},
			{"100\n", "line 1: no step"},
			{"100 dance 1\n", "line 1: no step \"dance\""},
			{"0 state pregame\n", "line 1: state takes a phase and its seconds (0 to 3600)"},
			{"0 state pregame 3601\n", "line 1: state takes a phase and its seconds (0 to 3600)"},
			{"0 join 2 1\n", "line 1: join takes an id, a team (0 or 1) and a name"},
			{"0 join 2 2 Rook\n", "line 1: join takes an id, a team (0 or 1) and a name"},
			{"0 join 0 1 Rook\n", "line 1: join takes an id, a team (0 or 1) and a name"},
			{"0 shot 100 1 warden\n", "line 1: shot takes a shooter, a target, a weapon and hit or miss"},
			{"0 shot 100 1 warden maybe\n", "line 1: shot takes a shooter, a target, a weapon and hit or miss"},
			{"0 damage 1 100\n", "line 1: damage takes a target, a source, an amount (1 to 1000) and maybe a weapon"},
			{"0 damage 1 100 0\n", "line 1: damage takes a target, a source, an amount (1 to 1000) and maybe a weapon"},
			{"0 damage 1 100 2.5\n", "line 1: damage takes a target, a source, an amount (1 to 1000) and maybe a weapon"},
			{"0 kill 1\n", "line 1: kill takes a killer, a victim, maybe a weapon and then maybe the respawn seconds (1 to 60)"},
			{"0 kill 1 100 warden 0\n", "line 1: kill takes a killer, a victim, maybe a weapon and then maybe the respawn seconds (1 to 60)"},
			{"0 kill 1 100 warden 5 6\n", "line 1: kill takes a killer, a victim, maybe a weapon and then maybe the respawn seconds (1 to 60)"},
			{"0 over now\n", "line 1: over takes nothing"},
			{"0 stand 100 8 -2\n0 stand 2 -100 100\n", ""},
			{"0 stand 100 8\n", "line 1: stand takes an id and a spot: x and z in whole metres (-100 to 100)"},
			{"0 stand 100 8 0 1\n", "line 1: stand takes an id and a spot: x and z in whole metres (-100 to 100)"},
			{"0 stand 100 101 0\n", "line 1: stand takes an id and a spot: x and z in whole metres (-100 to 100)"},
			{"0 stand 100 8.5 0\n", "line 1: stand takes an id and a spot: x and z in whole metres (-100 to 100)"},
			{"0 stand 0 8 0\n", "line 1: stand takes an id and a spot: x and z in whole metres (-100 to 100)"},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Text);
			// The whole message is compared, so a change to the parser's wording or to a limit it
			// quotes has to be made in the table too.
			EXPECT_EQ(StandInRoom::ParseTimeline(Case.Text), Case.Fault);
		}
	}

	// The match the demo plays is a good timeline.
	TEST(StandInRoomTimeline, TheDemoMatchParses)
	{
		const char* Root = std::getenv("QIRN_ROOT");
		// Building a std::string from a null pointer is undefined, so the test has to end here
		// when the variable is unset.
		ASSERT_NE(Root, nullptr);
		const std::string Path = std::string(Root) + "/scripts/demo-match.timeline";
		// Binary mode hands the parser the file's line endings as they are stored.
		std::ifstream File(Path, std::ios::binary);
		ASSERT_TRUE(File) << Path;
		// With parentheses this line would declare a function; the braces make it a string built
		// from the two iterators.
		const std::string Text{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
		EXPECT_EQ(StandInRoom::ParseTimeline(Text), "");
	}
}
