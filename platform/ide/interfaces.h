// The reference-counted interfaces the IDE hands out. Whoever obtains one owns one reference
// and gives it back with Release exactly once; AddRef takes a second hold on the same object.
#pragma once

namespace ide {

class TInterface {
  public:
    TInterface(const TInterface&) = delete;
    TInterface& operator=(const TInterface&) = delete;

    // Both return the count after the change; the Release that drops the last frees the object.
    int AddRef() { return ++refCount_; }
    int Release() {
        const int count = --refCount_;
        if (count == 0) delete this;
        return count;
    }
    virtual int GetVersion() { return 3; }

  protected:
    TInterface() = default;  // born with the one reference its creator hands on
    virtual ~TInterface() = default;

  private:
    int refCount_ = 1;
};

// A component placed on a form in a form designer.
class TIComponentInterface : public TInterface {};

// A form open in a form designer.
class TIFormInterface : public TInterface {};

// The designer of an open form. It belongs to the IDE and is never freed by its users.
class TFormDesigner;

}  // namespace ide
