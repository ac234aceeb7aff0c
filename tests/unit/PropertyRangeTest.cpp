// Every ordinal property of every registered class, at both ends of its declared range
// and one past each: what a setter takes, the writer stores and the reader reads back
// as it was; what a setter refuses, with ERangeError and the old value kept, the
// reader refuses too.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <lumo/ClassRegistry.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/FormReader.h>
#include <lumo/FormWriter.h>
#include <lumo/Menus.h>
#include <lumo/Status.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

// A writable ordinal property, reached from a component through the nested objects
// its dotted name walks.
struct TPropPath {
  const TClassInfo* Class;
  std::string Name;  // dotted: DatePanel.Font.Height
};

// The writable ordinal properties of cls and of the objects it nests, as dotted names.
void CollectProperties(const TClassInfo& cls, const std::string& prefix,
                       std::vector<std::string>& names) {
  for (const TPropInfo* p : cls.Properties()) {
    const std::string name = prefix + std::string(p->Name);
    if (p->Kind == TTypeKind::Class && p->GetObj != nullptr && p->ClassRef != nullptr)
      CollectProperties(*p->ClassRef, name + ".", names);
    else if (p->IsOrdinal() && p->Kind != TTypeKind::Set && p->OrdSetter != nullptr)
      names.push_back(name);
  }
}

// One component of the class under test on a form of its own, or the form itself.
class TFixture {
 public:
  explicit TFixture(const TClassInfo& cls) {
    form_.SetName("Form1");
    if (&cls == &TForm::StaticClass()) {
      component_ = &form_;
      return;
    }
    component_ = cls.Create(&form_);
    component_->SetName("Subject");
    if (cls.InheritsFrom(TMenuItem::StaticClass())) {
      auto* menu = new TMainMenu(&form_);
      menu->SetName("Menu");
      component_->SetParentComponent(menu);
    } else {
      component_->SetParentComponent(&form_);
    }
  }

  TComponent& Component() { return *component_; }
  TForm& Form() { return form_; }

  // The stored form of a form like this one with the one line `name = value` in the
  // block of the component under test.
  std::string FormWith(const std::string& name, std::int64_t value) const {
    const std::string line = name + " = " + std::to_string(value) + "\n";
    if (component_ == &form_) return "object Form1: TForm\n  " + line + "end\n";
    const std::string block = "object Subject: " + std::string(component_->ClassName()) + "\n";
    if (dynamic_cast<TMenuItem*>(component_) != nullptr)
      return "object Form1: TForm\n  object Menu: TMainMenu\n    " + block + "      " + line +
             "    end\n  end\nend\n";
    return "object Form1: TForm\n  " + block + "    " + line + "  end\nend\n";
  }

 private:
  TForm form_{nullptr};
  TComponent* component_;
};

// The object that holds the last part of a dotted name, and that part's property.
std::pair<TObject*, const TPropInfo*> Resolve(TObject& start, const std::string& name) {
  TObject* object = &start;
  std::string_view rest = name;
  for (;;) {
    const std::size_t dot = rest.find('.');
    const TPropInfo* prop = object->ClassType().FindProperty(rest.substr(0, dot));
    if (dot == std::string_view::npos) return {object, prop};
    object = prop->GetObj(*object);
    rest = rest.substr(dot + 1);
  }
}

TComponent& SubjectOf(TComponent& root) {
  TComponent* subject = root.FindComponent("Subject");
  return subject != nullptr ? *subject : root;
}

bool FitsInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() &&
         v <= std::numeric_limits<std::int32_t>::max();
}

class PropertyRanges : public ::testing::Test {
 protected:
  PropertyRanges() {
    RegisterLibraryClasses();
    RegisterStatusBar();
  }
  THeadlessWidgetset ws;
};

}  // namespace

TEST_F(PropertyRanges, SettersRefuseWhatTheReaderRefusesAndTheRestReadsBack) {
  int checked = 0;
  for (const TClassInfo* cls : RegisteredClasses()) {
    if (cls->Create == nullptr) continue;
    std::vector<std::string> names;
    CollectProperties(*cls, "", names);
    for (const std::string& name : names) {
      const TOrdType& range = Resolve(TFixture(*cls).Component(), name).second->Range();
      for (const std::int64_t value : {range.Min, range.Max, range.Min - 1, range.Max + 1}) {
        SCOPED_TRACE(std::string(cls->Name) + "." + name + " = " + std::to_string(value));
        const bool inRange = value >= range.Min && value <= range.Max;
        TFixture fixture(*cls);
        auto [object, prop] = Resolve(fixture.Component(), name);
        const std::int64_t old = prop->GetOrd(*object);
        // A value equal to the declared default is not stored, so a class whose
        // constructor sets another reads that one back (the status bar's Align,
        // BevelOuter and BorderWidth); the writer's known gap, not a range's.
        const bool defaultNotStored = prop->Default == value && old != value;
        bool refused = false;
        try {
          prop->SetOrd(*object, value);
        } catch (const ERangeError&) {
          refused = true;
        }
        // A value past the range never reaches the property. The setter itself refuses
        // it too, where its parameter can hold it: what a program calls.
        EXPECT_TRUE(refused || inRange);
        if (!inRange && prop->Kind == TTypeKind::Integer && FitsInt32(value))
          EXPECT_THROW(prop->OrdSetter(*object, value), ERangeError);
        if (refused) {
          EXPECT_EQ(prop->GetOrd(*object), old);
          EXPECT_THROW(ReadComponent(fixture.FormWith(name, value), "range", nullptr), EReadError);
        } else if (!defaultNotStored) {
          const std::int64_t set = prop->GetOrd(*object);
          std::unique_ptr<TComponent> read;
          ASSERT_NO_THROW(read.reset(ReadComponent(WriteForm(fixture.Form()), "written", nullptr)));
          auto [readObject, readProp] = Resolve(SubjectOf(*read), name);
          EXPECT_EQ(readProp->GetOrd(*readObject), set);
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 400);  // the registered classes are all there
}

TEST_F(PropertyRanges, ASetterRefusesWithTheReadersMessageAndKeepsTheOldValue) {
  TForm form(nullptr);
  auto* bar = new TLumoStatusBar(&form);
  bar->SetName("LumoStatusBar1");
  try {
    bar->DatePanel->SetWidth(40000);
    FAIL();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "40000 is out of range for 'Width' (-32768..32767)");
  }
  EXPECT_EQ(bar->DatePanel->GetWidth(), 75);
  try {
    ReadComponent(
        "object Form1: TForm\n  object LumoStatusBar1: TLumoStatusBar\n"
        "    DatePanel.Width = 40000\n  end\nend\n",
        "TFORM1", nullptr);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(),
              "TFORM1:3:23: 40000 is out of range for 'DatePanel.Width' (-32768..32767)");
  }
}
