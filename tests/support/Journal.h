#pragma once

#include <string>
#include <utility>
#include <vector>

/// What a test node writes as the engine calls it, "label what" a line, into a journal the
/// test reads back to check the order of the calls; nothing when there is no journal.
class JournalNote {
public:
	JournalNote(std::vector<std::string>* journal, std::string label) : journal(journal), label(std::move(label)) {}
	void operator()(const std::string& what) const {
		if (journal != nullptr) {
			journal->push_back(label + " " + what);
		}
	}

private:
	std::vector<std::string>* journal;
	std::string label;
};
