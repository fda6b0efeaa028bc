unit About;

interface

type
  TAboutBox = class(TForm)
  end;

var
  AboutBox: TAboutBox;

implementation

end.
