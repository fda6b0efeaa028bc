unit Settings;

interface

type
  TSettingsDialog = class(TForm)
  end;

var
  SettingsDialog: TSettingsDialog;

implementation

end.
