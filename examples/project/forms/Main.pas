unit Main;

interface

type
  TMainForm = class(TForm)
  end;

var
  MainForm: TMainForm;

implementation

end.
